/*
 * Mounts a tmpfs of limited size on a fresh temporary folder, so tests can fill it or turn it
 * read-only, and takes both away again at the end.
 */
#include "SmallDisk.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace dh {

SmallDisk::SmallDisk(std::size_t bytes) {
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "dh-disk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why_ = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    dir_ = pattern;
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // Unmounting comes before the folder is removed; MNT_DETACH lets it succeed even while files
    // there are still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void SmallDisk::fill() {
    const int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    // Whole blocks first, then single bytes to use up the remainder smaller than 4096.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

bool SmallDisk::makeReadOnly() {
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace dh

/*
 * Replaces a file in one step: the bytes go to a temporary file in the target's folder, and the
 * rename comes only after they are written, synced and closed. Each failing step goes through
 * failWith(), which turns the cause into a message and a false result.
 */
#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dh {

namespace {

bool failWith(std::string* error, const std::filesystem::path& path, const std::string& why) {
    if (error) *error = "cannot write " + path.string() + ": " + why;
    return false;
}

// A write may take fewer bytes than asked, so the view shrinks by n until it is empty; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A bare name such as "out.txt" has an empty parent path, which stat() would reject.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

bool OutputFile::check(const std::filesystem::path& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return failWith(error, path, "it is not a regular file");
    } else if (errno != ENOENT) {
        // ENOENT passes, since the target may not exist yet; a missing folder is caught below.
        return failWith(error, path, std::strerror(errno));
    }
    const std::filesystem::path folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failWith(error, path, "there is no folder " + folder.string());
    if (::access(folder.c_str(), W_OK) != 0) return failWith(error, path, std::strerror(errno));
    return true;
}

bool OutputFile::write(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    if (!check(path, error)) return false;
    // Sharing the target's folder matters because rename() cannot cross filesystems.
    std::string temp = (folderOf(path) / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp fills in the X's within `temp` and creates the file for its owner only, hence the
    // mode change.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return failWith(error, path, std::strerror(errno));
    ::fchmod(fd, 0644);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close() may overwrite errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int why = written ? errno : writeErrno;
        ::unlink(temp.c_str());
        return failWith(error, path, std::strerror(why));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = errno;
        ::unlink(temp.c_str());
        return failWith(error, path, std::strerror(why));
    }
    return true;
}

bool OutputFile::writeStdout(std::string_view bytes, std::string* error) {
    // fwrite may only fill the buffer, so a full disk can first show up in the flush.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
    if (error) *error = std::string("cannot write to standard output: ") + std::strerror(errno);
    return false;
}

} // namespace dh

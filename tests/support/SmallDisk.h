#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace dh {

// A small tmpfs mounted for the life of the object, for tests of full and read-only disks. Where
// the system does not let the test mount one, mounted() is false and why() says so.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Fills the disk with one file until no byte more fits.
    void fill();
    bool makeReadOnly();

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace dh

/*
 * Gives the fuzz harnesses their files and cuts one input into several. scratchDir puts the
 * process id in the folder name, so harnesses running side by side don't share files.
 */
#include "FuzzFiles.h"

#include <fstream>
#include <unistd.h>

namespace dh::fuzz {

std::filesystem::path scratchDir(const char* name) {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("dinohunt-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// At least one part comes back, even for empty input, and the last keeps any further cuts: with
// most 2, "a\n----\nb\n----\nc" gives "a" and "b\n----\nc".
std::vector<std::string_view> splitParts(std::string_view input, std::size_t most) {
    std::vector<std::string_view> parts;
    constexpr std::string_view cut = "\n----\n";
    while (parts.size() + 1 < most) {
        const auto at = input.find(cut);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + cut.size());
    }
    parts.push_back(input);
    return parts;
}

} // namespace dh::fuzz

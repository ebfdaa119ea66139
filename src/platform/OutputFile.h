#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace dh {

// Writing the files a run produces (dumps, pictures, exports) so that a failure is never taken
// for success: either the whole file is there, or the old one is, and the caller is told.
class OutputFile {
public:
    // Whether `path` can take an output: its folder exists and is writable, and the path is not
    // something other than a regular file. Checked before a run does anything that lasts.
    static bool check(const std::filesystem::path& path, std::string* error);

    // Writes beside the target, syncs and renames over it; on any failure (a full disk, a
    // vanished folder) the temporary file is removed and `*error` says why.
    static bool write(const std::filesystem::path& path, std::string_view bytes, std::string* error);

    // Writes to the process's standard output and flushes it, checked.
    static bool writeStdout(std::string_view bytes, std::string* error);
};

} // namespace dh

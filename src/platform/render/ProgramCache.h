#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dh {

// Linked GL programs kept on disk between runs (glProgramBinary), one file per program, named by
// the driver and the sources. A program read back skips the GLSL compiler, which holds several
// megabytes of the driver's memory from its first use on and takes milliseconds per program.
// Whatever the driver refuses (another driver, a damaged file) is compiled again and rewritten.
class ProgramCache {
public:
    // With no folder nothing is kept: every program is compiled.
    explicit ProgramCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/dinohunt/programs, else ~/.cache/dinohunt/programs; empty when neither is set.
    static std::filesystem::path defaultFolder();

    // A linked program of the two sources: read back when kept, else compiled, linked and kept.
    // 0 with the compiler's or linker's message (`name` says which program).
    unsigned build(const std::string& vs, const std::string& fs, const char* name, std::string* error);
    // Programs read back and programs compiled so far.
    int loaded() const { return loaded_; }
    int compiled() const { return compiled_; }

private:
    std::filesystem::path fileFor(const std::string& vs, const std::string& fs) const;
    unsigned load(const std::filesystem::path& file) const;
    void keep(unsigned program, const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    bool asked_ = false;
    std::vector<int> formats_; // the driver's binary formats; none: nothing is kept
    int loaded_ = 0, compiled_ = 0;
};

} // namespace dh

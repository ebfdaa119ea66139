#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Services.h"

namespace dh {

// The command line shared by `dinohunt sim` and `dinohunt shot`.
struct SimOptions {
    std::string scene;                 // empty: the start scene
    std::optional<std::string> prefsPath;
    std::vector<std::pair<std::string, std::int32_t>> setInts;
    std::vector<std::pair<std::string, float>> setFloats;
    std::vector<std::pair<std::string, std::string>> setTexts;
    std::uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> untilScene;
    std::optional<std::string> scriptPath;
    bool bot = false;
    std::optional<std::string> levels; // with --bot: all, N or A-B
    // With --levels: plays per level, loadout ("free" or "all"; none: both), HTML page.
    std::optional<int> seeds;
    std::optional<std::string> loadout;
    std::optional<std::string> reportPath;
    std::optional<bool> online;
    std::vector<std::string> configUrls; // --config-url, at most twice: the document, then its backup
    bool log = false;
    std::optional<std::string> dumpPath; // "-" for stdout
    std::optional<std::string> recordPath;
    std::optional<std::string> replayPath;
    std::optional<std::string> out; // `shot` only
    // The screen that UI rectangles, touches and shots are laid out for.
    int width = 1280, height = 720;
    bool help = false; // --help: print the usage, run nothing
    ServiceOptions services; // --adfill, --analytics-status, --analytics-url

    // Frames to run: --frames, or --seconds at the step, or ten seconds.
    long frameCount() const;
};

// Parses and checks args (without the sub-command); false with one error line in *error. `shot`
// also takes --out and --size. Every check of these options lives here.
bool parseSimOptions(const std::vector<std::string>& args, bool forShot, SimOptions& out, std::string* error);

} // namespace dh

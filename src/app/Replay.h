#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

namespace dh {

// A recorded session: what a run needs to be played again frame for frame. The build's version,
// the seed, the step, the screen, the scene, the store as the run began, the network and the ad
// fill it ran with, the script's steps that are not input, and the input of every frame (see
// InputRecorder).
struct Replay {
    std::string version;
    std::uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    int width = 1280, height = 720;
    std::string scene;
    long frames = 0;
    std::vector<PrefsStore::Entry> prefs;
    bool online = false;                 // whether the network was reachable as the run began
    std::vector<std::string> configUrls; // where the config document came from (none: the build's)
    std::string adfill;                  // the ad fill spec as JSON text; empty: where it plays, its default
    std::string script = "[]"; // a sim script's JSON text
    std::string input;

    // Written whole or not at all.
    bool write(const std::filesystem::path& file, std::string* error) const;
    // Nothing, with one line in `*error`, for a file that is not a replay, is damaged, or was
    // recorded by another version of the game or in another format.
    static std::optional<Replay> read(const std::filesystem::path& file, std::string* error);
};

} // namespace dh

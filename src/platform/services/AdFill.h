#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// What the simulated ad networks have ready, as `--adfill` and the sim's "adfill" step give it:
//   {"A": {LABEL: F, ...}, "B": {"ready": F, "result": "finished" | "skipped" | "failed"}}
// F is true (ready on the next frame), a number N of frames, or false (never: "No fill"). A
// missing entry is false; B's result defaults to "finished".
struct AdFill {
    // Frames after a request until it is answered with an ad; none: it is answered "No fill".
    using Frames = std::optional<int>;

    std::map<std::string, Frames, std::less<>> a; // network A, by the ad object's label
    Frames bReady;
    std::string bResult = "finished";

    Frames forA(std::string_view label) const;

    // `labelsA`: the labels network A's ads may carry; any other key is refused.
    static std::optional<AdFill> parse(const nlohmann::json& spec, const std::vector<std::string>& labelsA,
                                       std::string* error);
    static std::optional<AdFill> parseText(const std::string& text, const std::vector<std::string>& labelsA,
                                           std::string* error);
    // Everything fills after `frames` and every video is watched to its end (the window's test ads).
    static AdFill everything(const std::vector<std::string>& labelsA, int frames);
};

} // namespace dh

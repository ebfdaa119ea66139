/*
 * Reads the fill setting of the simulated ad networks from JSON and answers how long each ad takes
 * to load. parseText() turns text into a document and passes it to parse(), which refuses unknown
 * keys and bad values instead of skipping them. The outcome is a complete setting or none, with
 * the reason in the caller's error string.
 */
#include "platform/services/AdFill.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace dh {

namespace {

constexpr int kMaxFrames = 1000000;

// Returns whether the value is well formed; the setting itself goes to `out`. True becomes 1 frame
// and false becomes an empty value, which is still a success. 0, 1000001 and 2.5 are refused.
bool readFrames(const nlohmann::json& j, AdFill::Frames& out) {
    if (j.is_boolean()) {
        out = j.get<bool>() ? AdFill::Frames(1) : std::nullopt;
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto n = j.get<long long>();
    if (n < 1 || n > kMaxFrames) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

AdFill::Frames AdFill::forA(std::string_view label) const {
    auto it = a.find(label);
    // A label that is missing and one set to false give the same answer: no fill.
    return it == a.end() ? std::nullopt : it->second;
}

std::optional<AdFill> AdFill::parse(const nlohmann::json& spec, const std::vector<std::string>& labelsA,
                                    std::string* error) {
    // Each refusal goes through here; the error pointer may be null, and the half-filled setting
    // is dropped.
    auto fail = [&](const std::string& msg) -> std::optional<AdFill> {
        if (error) *error = "ad fill: " + msg;
        return std::nullopt;
    };
    const std::string frames = " needs true, false or a number of frames 1 to " + std::to_string(kMaxFrames);
    if (!spec.is_object()) return fail("expected a JSON object with \"A\" and \"B\"");
    AdFill fill;
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        if ((it.key() != "A" && it.key() != "B") || !it.value().is_object())
            return fail("\"" + it.key() + "\": only \"A\" and \"B\" objects are known");
    }
    // The contains() test is required: on a const document, operator[] must not be given a missing
    // key.
    if (spec.contains("A")) {
        for (auto it = spec["A"].begin(); it != spec["A"].end(); ++it) {
            if (std::find(labelsA.begin(), labelsA.end(), it.key()) == labelsA.end())
                return fail("A: unknown entry \"" + it.key() + "\"");
            Frames f;
            if (!readFrames(it.value(), f)) return fail("A." + it.key() + frames);
            fill.a[it.key()] = f;
        }
    }
    if (spec.contains("B")) {
        for (auto it = spec["B"].begin(); it != spec["B"].end(); ++it) {
            if (it.key() == "ready") {
                if (!readFrames(it.value(), fill.bReady)) return fail("B.ready" + frames);
            } else if (it.key() == "result") {
                const auto& r = it.value();
                if (!r.is_string() || (r != "finished" && r != "skipped" && r != "failed"))
                    return fail("B.result needs \"finished\", \"skipped\" or \"failed\"");
                fill.bResult = r.get<std::string>();
            } else {
                return fail("B: unknown entry \"" + it.key() + "\"");
            }
        }
    }
    return fill;
}

std::optional<AdFill> AdFill::parseText(const std::string& text, const std::vector<std::string>& labelsA,
                                        std::string* error) {
    // With exceptions turned off, bad input comes back as a discarded value, which is tested next.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // The message quotes at most the first 80 bytes of the input.
        if (error) *error = "ad fill: not JSON: " + text.substr(0, 80);
        return std::nullopt;
    }
    return parse(doc, labelsA, error);
}

AdFill AdFill::everything(const std::vector<std::string>& labelsA, int frames) {
    // bResult keeps its default, "finished", so just the frame counts need setting.
    AdFill fill;
    for (const auto& label : labelsA) fill.a[label] = frames;
    fill.bReady = frames;
    return fill;
}

} // namespace dh

/*
 * Checks a whole recording up front, then replays it. parse applies each line to a scratch state,
 * because a line holds only changes and can be judged only after those before it; at later applies
 * the same lines in the same order to its own state, so it need not look at the result.
 */
#include "platform/InputPlayback.h"

#include <charconv>

#include "platform/InputCodec.h"

namespace dh {

std::optional<InputPlayback> InputPlayback::parse(std::string_view text, long frames, std::string* error) {
    InputPlayback playback;
    playback.frames_ = frames;
    long lineNumber = 0;
    long lastFrame = 0;
    Input::State check;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            if (error) *error = "input line " + std::to_string(lineNumber) + " is cut short";
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto space = line.find(' ');
        long frame = 0;
        // space is npos when there is none, so min keeps the range inside the line.
        const auto r = std::from_chars(line.data(), line.data() + std::min(space, line.size()), frame);
        const bool numbered =
            space != std::string_view::npos && r.ec == std::errc() && r.ptr == line.data() + space;
        // Every line is checked now, so a damaged file fails before anything plays.
        if (!numbered || frame <= lastFrame || frame > frames ||
            !inputcodec::apply(line.substr(space + 1), check)) {
            if (error) *error = "input line " + std::to_string(lineNumber) + " is not well formed";
            return std::nullopt;
        }
        lastFrame = frame;
        playback.changes_.push_back({frame, std::string(line.substr(space + 1))});
    }
    return playback;
}

const Input::State& InputPlayback::at(long frame) {
    // Catches up over skipped frames: with changes at 3 and 8, at(5) gives the input set at 3. It
    // cannot step back.
    while (next_ < changes_.size() && changes_[next_].frame <= frame) {
        inputcodec::apply(changes_[next_].line, state_);
        ++next_;
    }
    return state_;
}

} // namespace dh

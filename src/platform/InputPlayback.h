#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

namespace dh {

// Reads what InputRecorder wrote and hands back each frame's input.
class InputPlayback {
public:
    // Nothing, with `*error` naming the line, for text that is not a well-formed recording of at
    // most `frames` frames.
    static std::optional<InputPlayback> parse(std::string_view text, long frames, std::string* error);

    // The input of `frame` (1 to frames()); asked in order, each at most once or again.
    const Input::State& at(long frame);
    long frames() const { return frames_; }

private:
    struct Change {
        long frame;
        std::string line; // the fields after the frame number
    };
    std::vector<Change> changes_;
    std::size_t next_ = 0;
    long frames_ = 0;
    Input::State state_;
};

} // namespace dh

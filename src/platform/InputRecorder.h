#pragma once
#include <string>

#include "platform/Input.h"

namespace dh {

// Writes a session's input compactly: one text line for each frame whose input differs from the
// frame before, naming only what changed; a frame like its predecessor costs nothing. Floats are
// written exactly (hexadecimal), so a playback feeds bit-identical values.
//   "120 aVertical=1p+0 Hz L1.8p-1,0p+0"
class InputRecorder {
public:
    // The input of `frame` (frames counted from 1, in order), as the frame's behaviours see it.
    void capture(long frame, const Input::State& state);
    // Every line so far, each ending in a newline.
    const std::string& text() const { return text_; }
    // The lines of frames up to `frame` only: a recording cut short of the frames captured last.
    std::string textThrough(long frame) const;
    long frames() const { return frames_; }

private:
    Input::State last_;
    std::string text_;
    long frames_ = 0;
};

} // namespace dh

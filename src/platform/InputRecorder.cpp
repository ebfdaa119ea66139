/*
 * Builds the recording as text: capture appends a line only when the input changed since the last
 * line, and textThrough cuts lines off the end.
 */
#include "platform/InputRecorder.h"

#include <charconv>

#include "platform/InputCodec.h"

namespace dh {

void InputRecorder::capture(long frame, const Input::State& state) {
    frames_ = frame;
    const std::string fields = inputcodec::diff(last_, state);
    if (fields.empty()) return;
    text_ += std::to_string(frame) + ' ' + fields + '\n';
    last_ = state;
}

std::string InputRecorder::textThrough(long frame) const {
    // Lines come in frame order, so only the last few can lie past `frame`.
    std::size_t end = text_.size();
    while (end > 0) {
        // end is just past this line's newline, so the search starts before it; no earlier newline
        // means this is the first line.
        const std::size_t newline = end >= 2 ? text_.rfind('\n', end - 2) : std::string::npos;
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        long lineFrame = 0;
        std::from_chars(text_.data() + start, text_.data() + end, lineFrame);
        if (lineFrame <= frame) break;
        end = start;
    }
    return text_.substr(0, end);
}

} // namespace dh

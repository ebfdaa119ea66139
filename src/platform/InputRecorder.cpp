#include "platform/InputRecorder.h"

#include "platform/InputCodec.h"

namespace dh {

void InputRecorder::capture(long frame, const Input::State& state) {
    frames_ = frame;
    const std::string fields = inputcodec::diff(last_, state);
    if (fields.empty()) return;
    text_ += std::to_string(frame) + ' ' + fields + '\n';
    last_ = state;
}

} // namespace dh

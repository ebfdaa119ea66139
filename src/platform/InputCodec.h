#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"

// The text form of one frame's input change, shared by the recorder and the playback.
namespace dh::inputcodec {

// The fields of `next` that differ from `prev`, space-separated; empty when nothing differs.
std::string diff(const Input::State& prev, const Input::State& next);
// Applies a line of fields to `state`; false when the line is not well formed.
bool apply(std::string_view fields, Input::State& state);

} // namespace dh::inputcodec

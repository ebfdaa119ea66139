#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dh {

// Deeper nesting than this is refused while parsing: documents are later copied, compared and
// walked recursively, and a file of a million brackets must not exhaust the stack.
constexpr int kMaxJsonDepth = 1000;

// Parses a data file. On malformed or too deeply nested text the result is discarded
// (`is_discarded()`) and `*why` says which.
nlohmann::json parseJson(std::string_view text, std::string* why);

} // namespace dh

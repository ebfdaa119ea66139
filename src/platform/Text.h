#pragma once
#include <string>
#include <string_view>

namespace dh {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, overlong forms,
// surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view text);

// The text with control characters and bytes that are not UTF-8 written as \xNN: text from
// outside (arguments, files, URLs) then stays on one log line and is valid JSON text.
std::string escapeText(std::string_view text);

} // namespace dh

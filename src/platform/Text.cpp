/*
 * Reads text one UTF-8 sequence at a time: both public functions advance through the bytes by the
 * length sequenceLength returns. A zero ends the check in isUtf8, while escapeText writes that one
 * byte as an escape and tries again at the next.
 */
#include "platform/Text.h"

#include <cstdint>

namespace dh {

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf; // allowed range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;  // overlong
        if (lead == 0xed) high = 0x9f; // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;  // overlong
        if (lead == 0xf4) high = 0x8f; // past U+10FFFF
    } else {
        return 0;
    }
    // This comes before later bytes are read, so a sequence cut off by the end of the text gives
    // 0.
    if (i + length > s.size()) return 0;
    // For the bytes e0 80, low is a0 and 80 falls below it: the result is 0.
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

bool isControl(char c) { return static_cast<std::uint8_t>(c) < 0x20 || c == 0x7f; }

} // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string escapeText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        // A bad lead byte costs one byte, so a valid sequence right after it is still copied
        // whole. The byte 0x1b becomes \x1b: b >> 4 is 1 and b & 0xf is 11, the digit b.
        if (n == 0 || (n == 1 && isControl(text[i]))) {
            const auto b = static_cast<std::uint8_t>(text[i]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

} // namespace dh

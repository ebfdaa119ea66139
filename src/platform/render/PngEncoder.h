#pragma once
#include <cstdint>
#include <string>

namespace dh {

// PNG of 8-bit RGBA pixels, rows top first. Level 1 is quick, 8 is small. Empty when encoding fails.
std::string encodePng(const std::uint8_t* rgba, int width, int height, int compressionLevel = 8);

} // namespace dh

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dh {

// A picture in memory, RGBA with 8 bits per channel, rows from the top. Shared and never changed
// once made, so a renderer may keep its own copy on the GPU for as long as the texture lives.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // White everywhere, with this alpha a pixel: a quarter of the memory (rasterised text).
    static std::shared_ptr<const Texture> whiteWithAlpha(int width, int height, std::vector<std::uint8_t> alpha);

    int width() const { return width_; }
    int height() const { return height_; }
    bool alphaOnly() const { return alphaOnly_; }
    // Rows from the top: RGBA, or one alpha byte a pixel when alphaOnly().
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Decodes a PNG, JPEG, ... in memory; null when it is not a picture.
    static std::shared_ptr<const Texture> decode(const std::uint8_t* data, std::size_t size);
    // A picture file under assets/, decoded once and kept; null with one log line when missing.
    static std::shared_ptr<const Texture> fromAsset(const std::string& relativePath);

private:
    Texture(int width, int height, std::vector<std::uint8_t> pixels, bool alphaOnly);
    int width_;
    int height_;
    bool alphaOnly_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace dh

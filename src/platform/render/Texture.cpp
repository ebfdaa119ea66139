/*
 * Holds decoded pictures and makes sure that their byte count fits their size. Both ways in,
 * decoded RGBA and bare alpha, end in the private constructor, which checks the buffer.
 * fromAsset() adds a cache for the whole process on top of decode().
 */
#include "platform/render/Texture.h"

#include <map>
#include <mutex>

#include "platform/Assets.h"
#include "platform/Log.h"

// Static, so that another unit of the program may carry its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dh {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : Texture(width, height, std::move(rgba), false) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> pixels, bool alphaOnly)
    : width_(width), height_(height), alphaOnly_(alphaOnly), pixels_(std::move(pixels)) {
    // A 2 by 3 picture needs 24 bytes as RGBA and 6 as alpha only. Negative sizes count as 0 so
    // that the conversion to size_t cannot wrap to a huge number.
    const std::size_t want = static_cast<std::size_t>(std::max(width_, 0)) *
                             static_cast<std::size_t>(std::max(height_, 0)) * (alphaOnly_ ? 1 : 4);
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != want) {
        // A malformed picture becomes one magenta pixel, plainly wrong on screen but harmless.
        width_ = height_ = 1;
        alphaOnly_ = false;
        pixels_ = {255, 0, 255, 255};
    }
}

std::shared_ptr<const Texture> Texture::whiteWithAlpha(int width, int height, std::vector<std::uint8_t> alpha) {
    // The constructor is private, out of reach of make_shared, hence the plain new.
    return std::shared_ptr<const Texture>(new Texture(width, height, std::move(alpha), true));
}

std::shared_ptr<const Texture> Texture::decode(const std::uint8_t* data, std::size_t size) {
    // The 64 MiB limit also keeps the size within the int that the decoder takes.
    if (!data || size == 0 || size > 64u * 1024u * 1024u) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the copy below can count on w
    // * h * 4 bytes.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    std::vector<std::uint8_t> rgba(pixels,
                                   pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<const Texture>(w, h, std::move(rgba));
}

std::shared_ptr<const Texture> Texture::fromAsset(const std::string& relativePath) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const Texture>> loaded;
    // Held through reading and decoding, so two threads that ask for the same path decode it once.
    std::lock_guard<std::mutex> guard(lock);
    auto it = loaded.find(relativePath);
    if (it != loaded.end()) return it->second;
    std::shared_ptr<const Texture> texture;
    if (auto bytes = readAsset(relativePath))
        texture = decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (!texture) Log::line("texture: cannot read picture '" + relativePath + "'");
    // A failure is stored as null too: later requests for that path neither read the file again
    // nor log.
    loaded.emplace(relativePath, texture);
    return texture;
}

} // namespace dh

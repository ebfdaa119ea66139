/*
 * Encodes pixels to a PNG in memory with stb_image_write, whose implementation is compiled into
 * this unit with static linkage.
 */
#include "platform/render/PngEncoder.h"

#include <mutex>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dh {

std::string encodePng(const std::uint8_t* rgba, int width, int height, int compressionLevel) {
    // The encoder takes its level from a global, so concurrent callers take turns.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    stbi_write_png_compression_level = compressionLevel;
    std::string png;
    const auto append = [](void* into, void* data, int size) {
        // The encoder hands over its output through this callback; appending works for one piece
        // or several.
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // Four channels with a stride of width * 4 means rows must be tightly packed, without padding.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4)) return {};
    return png;
}

} // namespace dh

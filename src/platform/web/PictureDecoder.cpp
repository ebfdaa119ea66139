#include "platform/web/PictureDecoder.h"

#include <cstring>
#include <vector>

#include "platform/render/Texture.h"

// A copy of the decoder of its own, limited to the two formats a promo picture may have.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dh {

namespace {

bool looksLikePng(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return n >= 8 && std::memcmp(d, sig, 8) == 0;
}

bool looksLikeJpeg(const std::uint8_t* d, std::size_t n) {
    return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff;
}

// A PNG's size is in its first chunk, IHDR, big-endian, right after the signature.
void pngSize(const std::uint8_t* d, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    auto be = [d](std::size_t at) {
        return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) |
               (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
    };
    if (n >= 24 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        w = be(16);
        h = be(20);
    }
}

// The decoder builds each Huffman table into room for 256 codes without checking the counts a
// table declares: a crafted JPEG declaring more writes past the table. Every table-definition
// segment is checked first, wherever the marker appears (a false match only refuses a picture).
// Past the end of the file the decoder reads zeros, and so does this check.
bool huffmanTablesFit(const std::uint8_t* d, std::size_t n) {
    const auto byte = [d, n](std::size_t at) -> std::size_t { return at < n ? d[at] : 0; };
    for (std::size_t at = 0; at + 4 <= n; ++at) {
        if (d[at] != 0xff || d[at + 1] != 0xc4) continue;
        const std::size_t end = at + 2 + ((byte(at + 2) << 8) | byte(at + 3));
        for (std::size_t table = at + 4; table < end && table < n;) {
            std::size_t codes = 0;
            for (std::size_t i = 1; i <= 16; ++i) codes += byte(table + i);
            if (codes > 256) return false;
            table += 17 + codes;
        }
    }
    return true;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

std::shared_ptr<const Texture> PictureDecoder::decode(const std::uint8_t* data, std::size_t size,
                                                      std::string* error) {
    if (!data || (!looksLikePng(data, size) && !looksLikeJpeg(data, size))) {
        fail(error, "not a PNG or JPEG picture");
        return nullptr;
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        fail(error, "picture file too large");
        return nullptr;
    }
    if (looksLikeJpeg(data, size) && !huffmanTablesFit(data, size)) {
        fail(error, "broken picture: a Huffman table declares more than 256 codes");
        return nullptr;
    }
    const int n = static_cast<int>(size);
    std::uint32_t sideW = 0, sideH = 0;
    if (looksLikePng(data, size)) {
        pngSize(data, size, sideW, sideH);
    } else {
        int jw = 0, jh = 0, jc = 0;
        if (stbi_info_from_memory(data, n, &jw, &jh, &jc)) {
            sideW = static_cast<std::uint32_t>(jw);
            sideH = static_cast<std::uint32_t>(jh);
        }
    }
    if (sideW == 0 || sideH == 0) {
        fail(error, "unreadable picture header");
        return nullptr;
    }
    const auto limit = static_cast<std::uint32_t>(maxSide);
    if (sideW > limit || sideH > limit) {
        fail(error, "picture of " + std::to_string(sideW) + "x" + std::to_string(sideH) +
                        " pixels is larger than " + std::to_string(maxSide) + "x" + std::to_string(maxSide));
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, n, &w, &h, &channels, 4);
    if (!pixels || w > maxSide || h > maxSide) {
        fail(error, std::string("broken picture: ") +
                        (pixels ? "size differs from its header" : stbi_failure_reason()));
        stbi_image_free(pixels);
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels,
                                   pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return std::make_shared<const Texture>(w, h, std::move(rgba));
}

} // namespace dh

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

std::uint32_t bigEndian32(const std::uint8_t* d) {
    return (std::uint32_t(d[0]) << 24) | (std::uint32_t(d[1]) << 16) | (std::uint32_t(d[2]) << 8) | d[3];
}

// A PNG's size is in its first chunk, IHDR, big-endian, right after the signature.
void pngSize(const std::uint8_t* d, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    if (n >= 24 && std::memcmp(d + 12, "IHDR", 4) == 0) {
        w = bigEndian32(d + 16);
        h = bigEndian32(d + 20);
    }
}

// The decoder allocates its buffer for the image data on the first non-empty IDAT chunk, so an
// empty first one is copied to a null pointer (undefined behaviour, if zero bytes). No encoder
// needs such a chunk: the picture is refused.
bool firstImageDataHasBytes(const std::uint8_t* d, std::size_t n) {
    for (std::size_t at = 8; at + 8 <= n;) {
        const std::uint32_t length = bigEndian32(d + at);
        if (std::memcmp(d + at + 4, "IDAT", 4) == 0) return length != 0;
        if (length > n - at - 8) break; // a cut file: the decoder refuses it on its own
        at += 12 + std::size_t(length);
    }
    return true;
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

// The decoder does not check that a scan's Huffman tables were ever defined either: decoding with
// one that no earlier table segment gave reads far past the end of its arrays. The segments are
// walked as the decoder reads them (by their lengths, a scan's coded data up to the next marker,
// zeros past the end of the file) and every table a scan decodes with must be defined before it:
// a sequential scan uses its DC and AC tables, a progressive one its DC table in a first DC scan
// and its AC table in an AC scan.
bool scansUseDefinedTables(const std::uint8_t* d, std::size_t n) {
    const auto byte = [d, n](std::size_t at) -> std::size_t { return at < n ? d[at] : 0; };
    const auto restart = [](std::size_t m) { return m >= 0xd0 && m <= 0xd7; };
    bool defined[2][4] = {};
    bool frame = false, progressive = false;
    for (std::size_t at = 2; at < n;) {
        // Before a marker the decoder skips to the next 0xFF, then over fill bytes.
        while (at < n && d[at] != 0xff) ++at;
        while (at < n && d[at] == 0xff) ++at;
        if (at >= n) break;
        const std::size_t marker = d[at++];
        if (marker == 0xd9) break;
        if (marker == 0x00 || marker == 0x01 || restart(marker)) continue;
        const std::size_t begin = at + 2, end = at + ((byte(at) << 8) | byte(at + 1));
        at = end;
        if (marker == 0xc4) {
            for (std::size_t table = begin; table < end;) {
                const std::size_t kind = byte(table) >> 4, slot = byte(table) & 15;
                if (kind <= 1 && slot <= 3) defined[kind][slot] = true;
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += byte(table + i);
                table += 17 + codes;
            }
        } else if (!frame && marker >= 0xc0 && marker <= 0xc2) {
            frame = true;
            progressive = marker == 0xc2;
        } else if (marker == 0xda) {
            const std::size_t components = byte(begin);
            const std::size_t spectral = begin + 1 + 2 * components;
            const bool firstDc = byte(spectral) == 0 && (byte(spectral + 2) >> 4) == 0;
            const bool usesDc = !progressive || firstDc, usesAc = !progressive || byte(spectral) != 0;
            for (std::size_t c = 0; c < components; ++c) {
                const std::size_t tables = byte(begin + 2 + 2 * c);
                if (usesDc && ((tables >> 4) > 3 || !defined[0][tables >> 4])) return false;
                if (usesAc && ((tables & 15) > 3 || !defined[1][tables & 15])) return false;
            }
            // The coded data runs to the next 0xFF that is not a stuffed zero or a restart marker.
            while (at < n) {
                if (d[at] != 0xff) {
                    ++at;
                    continue;
                }
                std::size_t next = at + 1;
                while (next < n && d[next] == 0xff) ++next;
                if (next >= n || (d[next] != 0x00 && !restart(d[next]))) break;
                at = next + 1;
            }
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
    if (looksLikeJpeg(data, size) && !scansUseDefinedTables(data, size)) {
        fail(error, "broken picture: a scan uses a Huffman table the file does not define");
        return nullptr;
    }
    if (looksLikePng(data, size) && !firstImageDataHasBytes(data, size)) {
        fail(error, "broken picture: its first image data chunk is empty");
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

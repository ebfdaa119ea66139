#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace dh {

class Texture;

// Turns downloaded bytes into a picture, in memory only. The header is checked before anything is
// decoded: only PNG and JPEG, at most maxSide pixels on either side, and none of the structures
// the decoder would trust unchecked (Huffman tables, the first image data chunk) broken.
class PictureDecoder {
public:
    static constexpr int maxSide = 4096;
    // Null with the reason in *error when the bytes are not such a picture.
    static std::shared_ptr<const Texture> decode(const std::uint8_t* data, std::size_t size,
                                                 std::string* error);
};

} // namespace dh

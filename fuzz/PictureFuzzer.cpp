// The web picture decoder on arbitrary bytes, as a downloaded promo picture arrives: a picture
// or a refusal, never a crash or an allocation the header made up.
#include <cstdint>
#include <string>

#include "platform/web/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    dh::PictureDecoder::decode(data, size, &error);
    return 0;
}

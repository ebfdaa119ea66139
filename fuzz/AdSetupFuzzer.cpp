// The ad-setup file reader on arbitrary text, as a damaged or hand-edited file would reach it:
// settings read or left alone, never a crash or an exception out of a number.
#include <cstdint>
#include <string_view>

#include "promo/AdIDs.h"
#include "promo/PromoXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dh::AdIDs::RestoreDefaults();
    dh::promoxml::readAdSetup(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

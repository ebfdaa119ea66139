/*
 * Holds an image's checks, its dump output and its registered fields. The fill method is kept as a
 * word and turned into the enum on request, while the amount lives in a type of its own that the
 * setter, the dump and the registration share.
 */
#include "platform/ui/Image.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/Registry.h"

namespace dh {

// The registration reads the private fill, which only the clamping setter writes otherwise.
struct ImageFields {
    // A friend of Image, so it can name the private member and hand the registration a pointer to
    // it.
    static constexpr UnitFloat Image::*fill = &Image::fill_;
};

Image::Fill Image::fill() const {
    if (fillMethod == "horizontal") return Fill::Horizontal;
    if (fillMethod == "vertical") return Fill::Vertical;
    if (fillMethod == "radial") return Fill::Radial;
    return Fill::None;
}

void Image::describe(nlohmann::json& out) const {
    FieldCodec<float>::write(fill_, out["fill"]);
}

std::string Image::validate() const {
    if (fillMethod != "none" && fillMethod != "horizontal" && fillMethod != "vertical" &&
        fillMethod != "radial")
        return "fillMethod: expected \"none\", \"horizontal\", \"vertical\" or \"radial\", not '" +
               fillMethod + "'";
    if (!picture.empty()) {
        std::error_code ec;
        // Any ".." refuses the name, even inside one such as "a..b.png". With the error code
        // passed in, a file system error reads as a missing file instead of throwing.
        if (picture.find("..") != std::string::npos ||
            !std::filesystem::is_regular_file(assetDir() / picture, ec))
            return "picture: no picture file '" + picture + "' under assets";
    }
    return {};
}

DH_REGISTER(Image) {
    t.field("colour", &Image::colour)
        .field("picture", &Image::picture)
        .field("fillAmount", ImageFields::fill)
        .field("fillMethod", &Image::fillMethod)
        .field("cornerRadius", &Image::cornerRadius)
        .field("blocksTouches", &Image::blocksTouches);
}

} // namespace dh

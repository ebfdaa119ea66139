#pragma once
#include <memory>
#include <string>

#include "promo/PictureField.h"

namespace dh {

class Texture;

// One promo popup: six links and six picture URLs from the config document, and the six pictures
// downloaded from those URLs.
struct AdDetails {
    std::string LeftIconURL, RightIconURL, ThirdIconURL;
    std::string LeftIconTextureURL, RightIconTextureURL, thirdIconTextureURL;
    std::string LeftIcon1URL, RightIcon1URL, ThirdIcon1URL;
    std::string LeftIcon1TextureURL, RightIcon1TextureURL, thirdIcon1TextureURL;
    std::shared_ptr<const Texture> LeftIconTexture, RightIconTexture, ThirdIconTexture;
    std::shared_ptr<const Texture> LeftIcon1Texture, RightIcon1Texture, ThirdIcon1Texture;

    static void reflect(RecordFields<AdDetails>& f);
};

} // namespace dh

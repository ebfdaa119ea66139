/*
 * Gives the members of a promo popup record names, so that code working through RecordFields can
 * reach its links, picture URLs and pictures by name.
 */
#include "promo/AdDetails.h"

namespace dh {

// Each name repeats its member's spelling exactly, down to the lower-case t of thirdIconTextureURL
// and thirdIcon1TextureURL beside ThirdIconURL. Renaming a member here means keeping the quoted
// name as it is, or the name that readers look for changes with it.
void AdDetails::reflect(RecordFields<AdDetails>& f) {
    f.field("LeftIconURL", &AdDetails::LeftIconURL)
        .field("RightIconURL", &AdDetails::RightIconURL)
        .field("ThirdIconURL", &AdDetails::ThirdIconURL)
        .field("LeftIconTextureURL", &AdDetails::LeftIconTextureURL)
        .field("RightIconTextureURL", &AdDetails::RightIconTextureURL)
        .field("thirdIconTextureURL", &AdDetails::thirdIconTextureURL)
        .field("LeftIcon1URL", &AdDetails::LeftIcon1URL)
        .field("RightIcon1URL", &AdDetails::RightIcon1URL)
        .field("ThirdIcon1URL", &AdDetails::ThirdIcon1URL)
        .field("LeftIcon1TextureURL", &AdDetails::LeftIcon1TextureURL)
        .field("RightIcon1TextureURL", &AdDetails::RightIcon1TextureURL)
        .field("thirdIcon1TextureURL", &AdDetails::thirdIcon1TextureURL)
        .field("LeftIconTexture", &AdDetails::LeftIconTexture)
        .field("RightIconTexture", &AdDetails::RightIconTexture)
        .field("ThirdIconTexture", &AdDetails::ThirdIconTexture)
        .field("LeftIcon1Texture", &AdDetails::LeftIcon1Texture)
        .field("RightIcon1Texture", &AdDetails::RightIcon1Texture)
        .field("ThirdIcon1Texture", &AdDetails::ThirdIcon1Texture);
}

} // namespace dh

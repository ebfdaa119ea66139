#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Registry.h"

namespace dh {

class Texture;

// How a surface is drawn: a colour that multiplies the mesh's vertex colours, an optional picture,
// and two switches. In scene files: {"colour": [r, g, b, a], "texture": "pictures/x.png",
// "xray": false, "unlit": false}.
struct Material {
    Colour colour;
    // A picture file under assets/ drawn over the mesh by its texture coordinates; see `picture`.
    std::string texture;
    // Translucent, drawn after the solid world without hiding what lies behind (the X-ray look).
    bool xray = false;
    // Ignores the light and fog (muzzle flashes, glowing markers).
    bool unlit = false;
    // Glows through what covers it: drawn unlit, with a soft halo that keeps a few pixels' size at
    // any range (the organs in the X-ray view).
    bool glow = false;
    // A picture set in code (e.g. a downloaded promo picture); wins over `texture`.
    std::shared_ptr<const Texture> picture;

    static void reflect(RecordFields<Material>& f);
};

} // namespace dh

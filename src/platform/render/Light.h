#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// The scene's directional light, shining along its object's forward. Its colour tints the whole
// world (the X-ray view sets it each frame); `ambient` is the share of the light that reaches faces
// turned away from it.
class Light : public Component {
public:
    Colour colour{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1;
    float ambient = 0.45f;
    float saturation = 1; // 0 draws the lit world and the sky in greys
};

} // namespace dh

#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// A strip through `points` (a bullet trace), `width` world units wide, turned to face the camera.
// Points are in world space, or in the object's space when `worldSpace` is false.
class LineRenderer : public Component {
public:
    std::vector<Vec3> points;
    float width = 0.04f;
    Colour colour{1.0f, 0.9f, 0.6f, 0.8f};
    bool worldSpace = true;
};

} // namespace dh

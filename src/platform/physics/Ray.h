#pragma once
#include "platform/Math.h"

namespace dh {

// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

// The ray from the camera through a pixel (origin top left, y down) of a screen `screenSize`
// pixels large, for a camera with these view and projection matrices (OpenGL clip space). It
// starts on the near plane. A screen with no area gives the ray through the screen's centre.
Ray screenPointToRay(const Mat4& view, const Mat4& proj, Vec2 screenPixel, Vec2 screenSize);

} // namespace dh

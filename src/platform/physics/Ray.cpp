/*
 * Turns a screen pixel into a world-space ray by unprojecting its near and far clip-space points
 * through the inverse camera matrix.
 */
#include "platform/physics/Ray.h"

#include <cmath>

namespace dh {

Ray screenPointToRay(const Mat4& view, const Mat4& proj, Vec2 screenPixel, Vec2 screenSize) {
    Vec2 ndc(0.0f);
    // On an 800 by 600 screen, pixel (0, 0) becomes (-1, 1), because y flips.
    if (screenSize.x > 0 && screenSize.y > 0)
        ndc = Vec2(2.0f * screenPixel.x / screenSize.x - 1.0f, 1.0f - 2.0f * screenPixel.y / screenSize.y);
    const Mat4 toWorld = glm::inverse(proj * view);
    auto unproject = [&](float z) {
        const glm::vec4 p = toWorld * glm::vec4(ndc, z, 1.0f);
        return Vec3(p) / p.w;
    };
    const Vec3 nearPoint = unproject(-1.0f);
    const Vec3 along = unproject(1.0f) - nearPoint;
    const float length = glm::length(along);
    Ray ray;
    ray.origin = nearPoint;
    // Otherwise Ray's default +z direction stays, avoiding a division by zero.
    if (length > 0 && std::isfinite(length)) ray.direction = along / length;
    return ray;
}

} // namespace dh

/*
 * Builds a Bullet capsule from the radius, whole height and axis under a given scale; validate
 * reports the settings that makeShape would otherwise clamp or replace.
 */
#include "platform/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>

namespace dh {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    const int axis = direction >= 0 && direction <= 2 ? direction.get() : 1;
    const Vec3 s = glm::abs(scale);
    // A capsule's cross-section stays round, so the larger of the two scales across the axis sets
    // the radius.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(1e-3f, radius * across);
    // Bullet wants the length between the cap centres: at scale 1, height 2 and radius 0.5 leave
    // 1. A height under two radii gives 0, a sphere.
    const float straight = std::max(0.0f, height * s[axis] - 2.0f * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

std::string CapsuleCollider::validate() const {
    if (radius < 0 || height < 0) return "radius and height must not be negative";
    if (direction < 0 || direction > 2) return "direction must be 0 (X), 1 (Y) or 2 (Z)";
    return Collider::validate();
}

DH_REGISTER(CapsuleCollider) {
    colliderFields(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

} // namespace dh

/*
 * Turns the radius and the object's scale into a Bullet sphere, refuses negative radii and
 * registers the radius after the shared collider fields.
 */
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>

namespace dh {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    // Scale (1, -3, 2) triples the radius; zero still gives 0.001.
    return std::make_unique<btSphereShape>(std::max(1e-3f, radius * std::max({s.x, s.y, s.z})));
}

std::string SphereCollider::validate() const {
    if (radius < 0) return "radius must not be negative";
    return Collider::validate();
}

DH_REGISTER(SphereCollider) {
    colliderFields(t);
    t.field("radius", &SphereCollider::radius);
}

} // namespace dh

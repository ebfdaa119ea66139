#include "platform/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>

#include "platform/physics/BulletMath.h"

namespace dh {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    const Vec3 half = glm::max(glm::abs(size.get() * scale) * 0.5f, Vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner one.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

std::string BoxCollider::validate() const {
    if (size->x < 0 || size->y < 0 || size->z < 0) return "size must not be negative";
    return Collider::validate();
}

DH_REGISTER(BoxCollider) {
    colliderFields(t);
    t.field("size", &BoxCollider::size);
}

} // namespace dh

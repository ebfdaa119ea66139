#pragma once
#include "platform/physics/Collider.h"

namespace dh {

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    ColliderSetting<Vec3> size{Vec3(1.0f)};

    ShapeKey shapeKey() const override { return {size->x, size->y, size->z}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string validate() const override;
};

} // namespace dh

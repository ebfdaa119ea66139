#pragma once
#include "platform/physics/Collider.h"

namespace dh {

// A sphere around `center`; its radius grows with the object's largest scale.
class SphereCollider : public Collider {
public:
    ColliderSetting<float> radius{0.5f};

    ShapeKey shapeKey() const override { return {radius}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string validate() const override;
};

} // namespace dh

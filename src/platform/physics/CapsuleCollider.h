#pragma once
#include "platform/physics/Collider.h"

namespace dh {

// A capsule around `center` along the object's X (0), Y (1) or Z (2) axis; `height` is its whole
// length, caps included.
class CapsuleCollider : public Collider {
public:
    ColliderSetting<float> radius{0.5f};
    ColliderSetting<float> height{2.0f};
    ColliderSetting<std::int32_t> direction{1};

    ShapeKey shapeKey() const override { return {radius, height, static_cast<float>(direction.get())}; }
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::string validate() const override;
};

} // namespace dh

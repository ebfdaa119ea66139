#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/physics/ColliderSetting.h"

class btCollisionShape;

namespace dh {

class PhysicsWorld;
class RigidBody;
struct ColliderProxy;

// A collision volume on an object. It follows the object's transform, scale included, and takes
// part in raycasts, sweeps, triggers and rigid bodies while it is enabled and active in hierarchy.
class Collider : public Component {
public:
    static constexpr int layerCount = 32;
    ~Collider() override;

    ColliderSetting<bool> isTrigger{false};  // reports overlaps instead of blocking
    ColliderSetting<std::int32_t> layer{0};  // 0..31; masks select layers by bit
    ColliderSetting<Vec3> center{Vec3(0.0f)}; // offset in the object's local space

    // Where a hit on this collider counts: the object of the nearest RigidBody up the parent
    // chain, else this collider's own object.
    SceneObject* bodyObject() const;
    RigidBody* attachedRigidBody() const;
    // The layer clamped to 0..31.
    int layerIndex() const { return layer >= 0 && layer < layerCount ? layer.get() : 0; }

    void onActivate() override;
    void onDeactivate() override;
    std::string validate() const override;

    // The numbers the shape is built from; when they change the shape is rebuilt.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;
    // The Bullet shape at the given world scale, around the collider's centre: a box, sphere,
    // capsule, plane or terrain grid mesh, the shapes that rays know.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;
    // A character capsule stays upright whatever its object's rotation, never joins a rigid
    // body's shape and counts as a moving side of trigger overlaps.
    virtual bool isCharacter() const { return false; }

protected:
    PhysicsWorld* physics() const { return physics_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr; // set while registered
    ColliderProxy* proxy_ = nullptr;
};

// Registers the fields every collider shares; call first in a collider's DH_REGISTER.
template <class T> void colliderFields(TypeBuilder<T>& t) {
    t.field("isTrigger", static_cast<ColliderSetting<bool> T::*>(&Collider::isTrigger))
        .field("layer", static_cast<ColliderSetting<std::int32_t> T::*>(&Collider::layer))
        .field("center", static_cast<ColliderSetting<Vec3> T::*>(&Collider::center));
}

} // namespace dh

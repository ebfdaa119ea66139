/*
 * Ties a body's membership in the physics world to its active state and registers its settings by
 * name. Activation looks the system up in the world; deactivation and destruction both leave
 * through physics_, and do nothing when it is null.
 */
#include "platform/physics/RigidBody.h"

#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace dh {

RigidBody::~RigidBody() {
    // Covers destruction while still registered, which could otherwise leave the world using a
    // dead body.
    if (physics_) physics_->remove(*this);
}

void RigidBody::freezeAll() {
    freezePositionX = freezePositionY = freezePositionZ = true;
    freezeRotationX = freezeRotationY = freezeRotationZ = true;
}

void RigidBody::onActivate() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void RigidBody::onDeactivate() {
    if (physics_) physics_->remove(*this);
}

std::string RigidBody::validate() const {
    // The negated test also rejects NaN, which `mass <= 0` would let through.
    if (!(mass > 0)) return "mass must be above 0";
    return {};
}

DH_REGISTER(RigidBody) {
    // These strings are independent of the C++ names, so renaming a member need not change its
    // registered name.
    t.field("mass", &RigidBody::mass)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezePositionX", &RigidBody::freezePositionX)
        .field("freezePositionY", &RigidBody::freezePositionY)
        .field("freezePositionZ", &RigidBody::freezePositionZ)
        .field("freezeRotationX", &RigidBody::freezeRotationX)
        .field("freezeRotationY", &RigidBody::freezeRotationY)
        .field("freezeRotationZ", &RigidBody::freezeRotationZ)
        .field("velocity", &RigidBody::velocity);
}

} // namespace dh

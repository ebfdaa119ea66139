/*
 * Registers a collider with the PhysicsWorld while it is active and finds the body that its hits
 * count for.
 */
#include "platform/physics/Collider.h"

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace dh {

// Covers a collider destroyed while still registered. PhysicsWorld::remove() clears physics_, so
// after onDeactivate() this does nothing.
Collider::~Collider() {
    if (physics_) physics_->remove(*this);
}

SceneObject* Collider::bodyObject() const {
    RigidBody* body = attachedRigidBody();
    return body ? body->object() : object();
}

RigidBody* Collider::attachedRigidBody() const {
    return object() ? object()->getInParent<RigidBody>() : nullptr;
}

void Collider::onActivate() {
    if (PhysicsWorld* p = world().system<PhysicsWorld>()) p->add(*this);
}

void Collider::onDeactivate() {
    if (physics_) physics_->remove(*this);
}

std::string Collider::validate() const {
    if (layer < 0 || layer >= layerCount)
        return "layer " + std::to_string(layer) + " is outside 0.." + std::to_string(layerCount - 1);
    return {};
}

} // namespace dh

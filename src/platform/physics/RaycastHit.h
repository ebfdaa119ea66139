#pragma once
#include <string>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dh {

class RigidBody;

// What a ray or sweep hit.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0;
    Ref<Collider> collider;
    // The object the hit counts for: that of the nearest RigidBody up the collider's parent chain,
    // else the collider's own object.
    Ref<SceneObject> body;
    Ref<RigidBody> rigidBody; // that RigidBody, none when there is none

    SceneObject* object() const { return collider ? collider->object() : nullptr; }
    // The hit collider's object's tag ("Head", "Lung", ...); empty when it is gone.
    const std::string& tag() const {
        static const std::string none;
        SceneObject* o = object();
        return o ? o->tag : none;
    }
};

} // namespace dh

#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

class PhysicsWorld;
struct BodyProxy;

// A body moved by the physics step. The colliders on its object and on the objects below it
// (down to the next RigidBody) form its shape, and hits on them report this body's object.
// Its object's position stays authoritative: when a behaviour moved the object since the last
// step, the body is teleported there and simulated on from that pose. Every field may be changed
// at run time and takes effect at the next step or query.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    float mass = 1; // above 0
    bool useGravity = true;
    bool isKinematic = false; // follows its object, pushes others, is not moved by them
    // World-axis constraints: a frozen axis is never changed by the simulation.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    Vec3 velocity{0.0f}; // world units per second; written back after each step

    // Freezes every position and rotation axis.
    void freezeAll();

    void onActivate() override;
    void onDeactivate() override;
    std::string validate() const override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr; // set while registered
    BodyProxy* proxy_ = nullptr;
};

} // namespace dh

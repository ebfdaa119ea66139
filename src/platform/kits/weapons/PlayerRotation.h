#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace dh {

// Turns the player's body about the up axis by the look input's yaw. While the player climbs, the
// yaw stays within climbYawLimit degrees of the ladder's facing. While disabled it leaves the
// rotation alone, and it takes up the object's rotation as it is when enabled again.
class PlayerRotation : public Behaviour {
public:
    float sensitivity = 1;    // degrees of body yaw per degree of look input
    float climbYawLimit = 60; // degrees either side of the ladder's facing
    float yaw = 0;            // current yaw in degrees
    bool climbing = false;
    Vec3 ladderForward{0.0f, 0.0f, 1.0f};

    // Told by the player controller each frame; ladderForward is the way the climber faces.
    void setClimbing(bool climbing, Vec3 ladderForward);

    void onActivate() override;
    void onFrame() override;

    // Yaw in degrees of a direction on the ground plane (+Z is 0, +X is 90).
    static float yawOf(Vec3 direction);
};

} // namespace dh

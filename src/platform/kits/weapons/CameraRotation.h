#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace dh {

// Tilts the camera by the look input's pitch, within +-maxPitch degrees. The message "dorecoil"
// kicks the view up by its argument in degrees; the kick wears off over game time. While disabled
// it leaves the rotation alone, and it takes up the object's rotation as it is when enabled again.
class CameraRotation : public Behaviour {
public:
    float sensitivity = 1; // degrees of pitch per degree of look input (positive looks up)
    float maxPitch = 80;
    float recoilRecovery = 10; // how fast the kick wears off, per second
    float maxRecoil = 30;      // the kick never exceeds this many degrees
    float pitch = 0;           // the look's own pitch in degrees, positive looks down (Euler x)
    float kick = 0;            // current recoil in degrees, positive looks up

    // Adds a recoil kick of `amount` degrees; run through the message "dorecoil".
    void dorecoil(float amount);
    // The Euler x the camera shows: pitch minus kick, clamped.
    float shownPitch() const;

    void onActivate() override;
    void onFrame() override;

private:
    // The Euler x written last frame; a different value read back means someone else turned
    // the camera, and the look starts again from there.
    float lastShown_ = 0;
    bool shown_ = false;
};

} // namespace dh

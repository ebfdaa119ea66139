/*
 * Keeps the look's own pitch and the recoil kick as two separate angles and writes their clamped
 * difference to the object's Euler x. Each frame first compares the angle read back with the last
 * one written, then applies the input, decays the kick and writes the result. Yaw and roll go back
 * as they were read.
 */
#include "platform/kits/weapons/CameraRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace dh {

namespace {
// Maps an angle into -180 up to but not including 180: 350 gives fmod(530, 360) = 170, then -10.
// fmod keeps the sign of its dividend, hence the lift by 360.
float wrap180(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
// Past a quarter turn Euler angles flip; the look never goes there.
constexpr float pitchCeiling = 89.0f;
// A read-back this far from what was written means someone else turned the camera.
constexpr float foreignTurn = 0.01f;
} // namespace

float CameraRotation::shownPitch() const {
    const float limit = std::clamp(maxPitch, 0.0f, pitchCeiling);
    return std::clamp(pitch - kick, -limit, limit);
}

void CameraRotation::dorecoil(float amount) {
    if (!isActiveAndEnabled()) return;
    kick = std::clamp(kick + amount, -maxRecoil, maxRecoil);
}

void CameraRotation::onActivate() {
    pitch = wrap180(object()->localEulerAngles().x);
    kick = 0;
    shown_ = false;
}

void CameraRotation::onFrame() {
    const Vec3 e = object()->localEulerAngles();
    const float current = wrap180(e.x);
    if (shown_ && std::fabs(wrap180(current - lastShown_)) > foreignTurn) {
        pitch = current;
        kick = 0;
    }
    const float limit = std::clamp(maxPitch, 0.0f, pitchCeiling);
    pitch = std::clamp(pitch - world().input().look().y * sensitivity, -limit, limit);
    // Exponential decay does not depend on the frame rate: at recovery 10, a tenth of a second
    // leaves about 37% of the kick.
    kick *= std::exp(-std::max(0.0f, recoilRecovery) * world().deltaTime());
    lastShown_ = shownPitch();
    shown_ = true;
    if (std::fabs(wrap180(lastShown_ - current)) > 0)
        object()->setLocalEulerAngles(Vec3(lastShown_, e.y, e.z));
}

DH_REGISTER(CameraRotation) {
    t.field("sensitivity", &CameraRotation::sensitivity)
        .field("maxPitch", &CameraRotation::maxPitch)
        .field("recoilRecovery", &CameraRotation::recoilRecovery)
        .field("maxRecoil", &CameraRotation::maxRecoil)
        .field("pitch", &CameraRotation::pitch)
        .field("kick", &CameraRotation::kick)
        .op("dorecoil", &CameraRotation::dorecoil);
}

} // namespace dh

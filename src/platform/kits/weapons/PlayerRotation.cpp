/*
 * Turns look input into body yaw each frame, starting from the object's present rotation; the
 * state left by setClimbing decides whether the result is clamped around the ladder's facing.
 */
#include "platform/kits/weapons/PlayerRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace dh {

namespace {
// An angle in degrees brought into -180..180.
float wrap180(float degrees) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a turn: -190
    // gives -10, then 350, then 170.
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}
} // namespace

float PlayerRotation::yawOf(Vec3 direction) {
    if (direction.x == 0 && direction.z == 0) return 0;
    return glm::degrees(std::atan2(direction.x, direction.z));
}

void PlayerRotation::setClimbing(bool on, Vec3 forward) {
    climbing = on;
    if (on) ladderForward = forward;
}

void PlayerRotation::onActivate() {
    yaw = object()->eulerAngles().y;
}

void PlayerRotation::onFrame() {
    // Read back every frame: a level may turn the player while this behaviour runs.
    const Vec3 e = object()->eulerAngles();
    float next = e.y + world().input().look().x * sensitivity;
    if (climbing) {
        const float facing = yawOf(ladderForward);
        // Clamps the wrapped difference, not the angles, so the seam at 180 does no harm: facing
        // 170 and next -120 differ by 70, clamped to 60, giving 230.
        next = facing + std::clamp(wrap180(next - facing), -climbYawLimit, climbYawLimit);
    }
    yaw = next;
    if (wrap180(next - e.y) != 0) object()->setEulerAngles(Vec3(e.x, next, e.z));
}

DH_REGISTER(PlayerRotation) {
    t.field("sensitivity", &PlayerRotation::sensitivity)
        .field("climbYawLimit", &PlayerRotation::climbYawLimit)
        .field("yaw", &PlayerRotation::yaw)
        .field("climbing", &PlayerRotation::climbing)
        .field("ladderForward", &PlayerRotation::ladderForward);
}

} // namespace dh

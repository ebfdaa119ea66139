#include "dinos/DinoMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"

namespace dh {

namespace {
// The rotation whose forward (+Z) looks along `dir`, with +Y up; false for a zero direction.
bool lookRotation(Vec3 dir, Quat& out) {
    if (glm::dot(dir, dir) < 1e-12f) return false;
    const Vec3 f = glm::normalize(dir);
    Vec3 upHint(0, 1, 0);
    if (std::abs(glm::dot(f, upHint)) > 0.9999f) upHint = Vec3(0, 0, 1);
    const Vec3 r = glm::normalize(glm::cross(upHint, f));
    const Vec3 u = glm::cross(f, r);
    out = glm::quat_cast(glm::mat3(r, u, f));
    return true;
}
} // namespace

Animator* animatorOf(const SceneObject& dino) {
    return dino.getInChildren<Animator>(true);
}

void playState(Animator* animator, std::string_view state) {
    if (animator) animator->play(state);
}

void playState(const SceneObject& dino, std::string_view state) {
    playState(animatorOf(dino), state);
}

bool inState(const Animator* animator, std::string_view state) {
    return animator && animator->currentStateName() == state;
}

Vec3 stepToward(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 way = to - from;
    const float left = glm::length(way);
    if (left <= maxStep || left == 0.0f) return to;
    return from + way / left * maxStep;
}

void chargeStep(SceneObject& dino, Vec3 target, float rate, float frameTime) {
    const Vec3 here = dino.position();
    Quat facing;
    if (lookRotation(target - here, facing)) {
        const float turn = std::clamp(frameTime * 0.8f, 0.0f, 1.0f);
        dino.setRotation(glm::slerp(dino.rotation(), facing, turn));
    }
    const float move = std::clamp(frameTime * rate, 0.0f, 1.0f);
    dino.setPosition(glm::mix(here, target, move));
}

} // namespace dh

/*
 * Movement and animation helpers shared by the dinosaur behaviours. stepToward covers a constant
 * distance per call, while chargeStep closes a fraction of the gap, so it slows as the target
 * nears.
 */
#include "dinos/DinoMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"

namespace dh {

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
    // The second test matters for a negative maxStep, where a zero distance would otherwise reach
    // the division.
    if (left <= maxStep || left == 0.0f) return to;
    return from + way / left * maxStep;
}

void chargeStep(SceneObject& dino, Vec3 target, float rate, float frameTime) {
    const Vec3 here = dino.position();
    Quat facing;
    // Without a usable direction the dinosaur keeps its rotation but still moves.
    if (lookRotation(target - here, facing)) {
        const float turn = std::clamp(frameTime * 0.8f, 0.0f, 1.0f);
        dino.setRotation(glm::slerp(dino.rotation(), facing, turn));
    }
    // A rate of 0.2 and a frame time of 0.02 close 0.004 of the gap: 0.2 units out of 50.
    const float move = std::clamp(frameTime * rate, 0.0f, 1.0f);
    dino.setPosition(glm::mix(here, target, move));
}

} // namespace dh

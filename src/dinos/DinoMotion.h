#pragma once
#include <string_view>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace dh {

class Animator;

// The dinosaur's animator: on its own object, else the first one below it; null without one.
Animator* animatorOf(const SceneObject& dino);
// Plays a state by name; nothing without an animator.
void playState(Animator* animator, std::string_view state);
void playState(const SceneObject& dino, std::string_view state);
// Whether layer 0's current state has that name; false without an animator.
bool inState(const Animator* animator, std::string_view state);

// Steps `from` toward `to` by at most `maxStep`; a step longer than the way left lands exactly on `to`.
Vec3 stepToward(Vec3 from, Vec3 to, float maxStep);

// The charge of the attacking dinosaurs: turns toward `target` by the fraction frameTime x 0.8 and
// moves toward it by frameTime x rate, both clamped to [0, 1]. An easing approach on the game clock,
// so it stands still while the clock is paused.
void chargeStep(SceneObject& dino, Vec3 target, float rate, float frameTime);

} // namespace dh

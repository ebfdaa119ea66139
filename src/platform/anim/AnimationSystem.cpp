/*
 * Holds a reference to each animator that registers and advances the enabled ones in the world's
 * step. Entries whose animator is gone or destroyed are dropped before each pass and again when a
 * scene unloads.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace dh {

namespace {
const bool registered =
    World::registerSystem(typeid(AnimationSystem), [] { return std::make_unique<AnimationSystem>(); });
} // namespace

void AnimationSystem::add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::compact() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return a.gone() || a->destroyed(); });
}

void AnimationSystem::step(World& world) {
    compact();
    const float scaled = world.deltaTime();
    const float real = world.clock().frameTime;
    // Growing animators_ here would invalidate the iteration, so nothing under advance() may
    // create an animator.
    for (const Ref<Animator>& ref : animators_) {
        Animator* a = ref.get();
        if (a && a->isActiveAndEnabled()) a->advance(a->unscaledTime ? real : scaled);
    }
}

void AnimationSystem::sceneUnloaded(World&) {
    compact();
}

} // namespace dh

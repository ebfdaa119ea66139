#pragma once
#include <cstddef>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace dh {

class Animator;

// Advances every enabled animator on an active object once per frame, in the systems phase, by the
// game's frame time (real time for animators marked unscaledTime), and poses their parts.
class AnimationSystem : public WorldSystem {
public:
    // Animators join when they are created; they leave when they are destroyed.
    void add(Animator& animator);
    std::size_t count() const { return animators_.size(); }

    void step(World& world) override;
    void sceneUnloaded(World& world) override;
    // After physics, so that moved parts are where the next frame's physics finds them.
    int order() const override { return 20; }

private:
    void compact();
    std::vector<Ref<Animator>> animators_;
};

} // namespace dh

#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace dh {

class SceneObject;
class World;

// Draws the world between its last two fixed frames, so that a display faster than the step (or
// out of step with it) shows smooth motion instead of repeated or skipped poses. Only the drawing
// sees the blend: restore() puts back every pose exactly, before the next frame runs.
class PoseInterpolation {
public:
    // Before each fixed frame: the poses of the active objects, which the frame starts from.
    void remember(World& world);
    // Sets each remembered object that still exists under the same parent to its pose `alpha`
    // (0 to 1) of the way from the remembered one to its current one. Objects that appeared
    // meanwhile keep their current pose.
    void blend(float alpha);
    // The exact current poses again.
    void restore();

private:
    struct Pose {
        Ref<SceneObject> object;
        const SceneObject* parent = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    static Pose poseOf(SceneObject& o);

    std::vector<Pose> before_;
    std::vector<Pose> current_; // what blend() changed, as it was
};

} // namespace dh

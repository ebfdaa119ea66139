/*
 * Keeps two sets of poses: before_ from the start of the frame, and current_ with the true poses
 * that blend() has overwritten. The order is remember(), the frame, then blend() as often as
 * needed; both start with restore(), so no blended pose is taken for a real one.
 */
#include "platform/PoseInterpolation.h"

#include <algorithm>

#include "platform/World.h"

namespace dh {

PoseInterpolation::Pose PoseInterpolation::poseOf(SceneObject& o) {
    return {Ref<SceneObject>(&o), o.parent(), o.localPosition(), o.localRotation(), o.localScale()};
}

void PoseInterpolation::remember(World& world) {
    restore();
    before_.clear();
    world.visitActive([this](SceneObject& o) { before_.push_back(poseOf(o)); });
}

void PoseInterpolation::blend(float alpha) {
    restore();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha >= 1.0f) return;
    for (const Pose& was : before_) {
        SceneObject* o = was.object.get();
        // Moved to another parent, its local pose means something else: it is drawn where it is.
        if (!o || o->parent() != was.parent) continue;
        if (o->localPosition() == was.position && o->localRotation() == was.rotation && o->localScale() == was.scale)
            continue;
        // Saved before the setters overwrite it: x going from 2 to 4 at alpha 0.25 is drawn at
        // 2.5, and restore() returns it to 4.
        current_.push_back(poseOf(*o));
        o->setLocalPosition(glm::mix(was.position, o->localPosition(), alpha));
        o->setLocalRotation(glm::slerp(was.rotation, o->localRotation(), alpha));
        o->setLocalScale(glm::mix(was.scale, o->localScale(), alpha));
    }
}

void PoseInterpolation::restore() {
    for (const Pose& p : current_)
        if (SceneObject* o = p.object.get()) {
            o->setLocalPosition(p.position);
            o->setLocalRotation(p.rotation);
            o->setLocalScale(p.scale);
        }
    // Emptied so that a second restore() cannot undo later movement.
    current_.clear();
}

} // namespace dh

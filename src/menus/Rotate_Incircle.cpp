/*
 * Applies one turn to both the offset from the centre and the rotation, so the object keeps the
 * same side toward the centre; angle_ is in degrees per frame.
 */
#include "menus/Rotate_Incircle.h"

namespace dh {

void Rotate_Incircle::onFrame() {
    if (!Axis_) return;
    const Quat turn = glm::angleAxis(glm::radians(angle_), Vec3(0, 1, 0));
    const Vec3 centre = Axis_->position();
    SceneObject& me = *object();
    me.setPosition(centre + turn * (me.position() - centre));
    me.setRotation(turn * me.rotation());
}

DH_REGISTER(Rotate_Incircle) {
    t.field("Axis_", &Rotate_Incircle::Axis_).field("angle_", &Rotate_Incircle::angle_);
}

} // namespace dh

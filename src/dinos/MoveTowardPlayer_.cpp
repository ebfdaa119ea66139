/*
 * Steps its object toward the player on each frame and ends the level on near contact, until the
 * Die animation state switches the behaviour off. With forthis set, onStart replaces player_ with
 * the controller's player; otherwise player_ stays as the scene gave it.
 */
#include "dinos/MoveTowardPlayer_.h"

#include "dinos/ControllerView.h"
#include "dinos/DinoMotion.h"
#include "platform/anim/Animator.h"

namespace dh {

DH_REGISTER(MoveTowardPlayer_) {
    t.field("player_", &MoveTowardPlayer_::player_).field("forthis", &MoveTowardPlayer_::forthis);
}

void MoveTowardPlayer_::onStart() {
    animator_ = animatorOf(*object());
    if (!forthis) return;
    player_ = ControllerView::player(world());
    playState(animator_.get(), "Walk");
}

void MoveTowardPlayer_::onFrame() {
    SceneObject& self = *object();
    if (player_) {
        // The contact test uses the distance from before this frame's step.
        const Vec3 target = player_->position();
        const float d = glm::distance(self.position(), target);
        if (!ControllerView::bulletInFlight(world()))
            self.setPosition(stepToward(self.position(), target, 0.2f));
        // Runs on each frame spent inside the radius, also while a bullet in flight holds the step
        // back.
        if (d < 3) ControllerView::activateLevelEnd(world());
    }
    // Tested last, so the frame that first sees Die still moves and tests contact.
    if (inState(animator_.get(), "Die")) setEnabled(false);
}

} // namespace dh

/*
 * Eases a dinosaur toward its target and reports the level failed once when it gets near. onStart
 * settles the target, and onFrame measures, charges and tests in that order.
 */
#include "dinos/Attack_Default.h"

#include "dinos/ControllerView.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"
#include "platform/anim/Animator.h"

namespace dh {

DH_REGISTER(Attack_Default) {
    t.field("Gob_player", &Attack_Default::Gob_player)
        .field("attackspeed", &Attack_Default::attackspeed)
        .field("dis", &Attack_Default::dis)
        .field("forthis", &Attack_Default::forthis)
        .field("a", &Attack_Default::a);
}

void Attack_Default::onStart() {
    SceneFaults::report(*this, fault());
    animator_ = animatorOf(*object());
    playState(animator_.get(), "Walk");
    // Replaces whatever the scene had set. Without a controller this gives null, and onFrame then
    // skips the charge and the distance test.
    if (!forthis) Gob_player = ControllerView::player(world());
}

void Attack_Default::onFrame() {
    if (Gob_player) {
        const Vec3 target = Gob_player->position();
        dis = glm::distance(object()->position(), target);
        if (!a) {
            if (!ControllerView::bulletInFlight(world()))
                chargeStep(*object(), target, attackspeed, world().deltaTime());
            // Measured before the charge, and tested even while a bullet flies.
            if (dis < 10) {
                a = true;
                ControllerView::levelFail(world());
            }
        }
    }
    // Stands outside the target check, so it works with no target too. Coming last, it lets the
    // frame that first sees Die finish its charge and test.
    if (inState(animator_.get(), "Die")) setEnabled(false);
}

std::string Attack_Default::fault() const {
    return SceneFaults::withoutHealth(*object());
}

} // namespace dh

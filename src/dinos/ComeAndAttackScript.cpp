/*
 * Steps a dinosaur toward the player by a fixed distance per frame, leaving its rotation alone,
 * and reports the level failed once when near. A bullet in flight halts both the walk and the
 * test.
 */
#include "dinos/ComeAndAttackScript.h"

#include "dinos/ControllerView.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"

namespace dh {

DH_REGISTER(ComeAndAttackScript) {
    t.field("_Player_", &ComeAndAttackScript::_Player_)
        .field("attackSpeed", &ComeAndAttackScript::attackSpeed)
        .field("once", &ComeAndAttackScript::once);
}

void ComeAndAttackScript::onStart() {
    SceneFaults::report(*this, fault());
    _Player_ = ControllerView::player(world());
    playState(*object(), "Walk");
}

void ComeAndAttackScript::onFrame() {
    if (!_Player_ || ControllerView::bulletInFlight(world())) return;
    SceneObject& self = *object();
    const Vec3 target = _Player_->position();
    // The trigger uses the distance from before this frame's step.
    const float d = glm::distance(self.position(), target);
    // Not scaled by frame time, and it goes on after the failure is reported, since once guards
    // only the call.
    self.setPosition(stepToward(self.position(), target, attackSpeed));
    if (d < 5 && !once) {
        once = true;
        ControllerView::levelFail(world());
    }
}

std::string ComeAndAttackScript::fault() const {
    return SceneFaults::withoutHealth(*object());
}

} // namespace dh

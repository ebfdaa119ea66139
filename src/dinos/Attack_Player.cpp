/*
 * Eases a dinosaur toward the controller's player and ends the level when it reaches him. It
 * switches on the level-end object directly instead of calling the controller's failure method,
 * and a bullet in flight does not pause it. Default_script supplies both the hit points that stop
 * it and the bar it hides.
 */
#include "dinos/Attack_Player.h"

#include "dinos/ControllerView.h"
#include "dinos/Default_script.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"

namespace dh {

DH_REGISTER(Attack_Player) {
    t.field("Player_", &Attack_Player::Player_)
        .field("dis", &Attack_Player::dis)
        .field("stop", &Attack_Player::stop)
        .field("a1", &Attack_Player::a1)
        .field("Attack_speed", &Attack_Player::Attack_speed);
}

void Attack_Player::onStart() {
    SceneFaults::report(*this, fault());
    health_ = object()->get<Default_script>();
    Player_ = ControllerView::player(world());
    playState(*object(), "Walk");
}

void Attack_Player::onFrame() {
    if (Player_) {
        const Vec3 target = Player_->position();
        if (!stop) chargeStep(*object(), target, Attack_speed, world().deltaTime());
        dis = glm::distance(object()->position(), target);
        if (dis < 4 && !a1) {
            a1 = true;
            // The fill image is only part of the bar, so its parent is what gets hidden. Each link
            // may be absent, and the level still ends.
            if (health_ && health_->HealthBar_ && health_->HealthBar_->parent())
                health_->HealthBar_->parent()->setActive(false);
            ControllerView::activateLevelEnd(world());
        }
    }
    // Only exactly 0 ends the charge: hit points below 0 still count as alive here.
    if (health_ && health_->Health_ == 0) {
        cancelInvokes();
        setEnabled(false);
    }
}

std::string Attack_Player::fault() const {
    return SceneFaults::withoutHealth(*object());
}

} // namespace dh

/*
 * Moves a dinosaur in one of two ways picked by attack_: fixed steps to Endpos, or an easing
 * charge at the player. onStart schedules attackplayer, which flips the flag for good. A bullet in
 * flight holds back both the movement and the distance tests.
 */
#include "dinos/Attacklev5script.h"

#include "dinos/ControllerView.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"

namespace dh {

DH_REGISTER(Attacklev5script) {
    t.field("attack_", &Attacklev5script::attack_)
        .field("Endpos", &Attacklev5script::Endpos)
        .field("_Player", &Attacklev5script::_Player)
        .field("Seperate_", &Attacklev5script::Seperate_)
        .op("attackplayer", &Attacklev5script::attackplayer);
}

void Attacklev5script::onStart() {
    SceneFaults::report(*this, fault());
    playState(*object(), "Walk");
    // The call is made by name, so the string must match the op registered above.
    if (!Seperate_) invokeLater("attackplayer", 12);
    _Player = ControllerView::player(world());
}

// No once-flags: the failure call repeats every frame its condition holds; once the level-failed
// object is on, a repeat changes nothing.
void Attacklev5script::onFrame() {
    if (ControllerView::bulletInFlight(world())) return;
    SceneObject& self = *object();
    if (!attack_ && Endpos) {
        // A fixed step per frame: 10 units take 200 frames at 0.05.
        self.setPosition(stepToward(self.position(), Endpos->position(), 0.05f));
        if (glm::distance(self.position(), Endpos->position()) < 10) ControllerView::levelFail(world());
    }
    if (!_Player) return;
    if (attack_) chargeStep(self, _Player->position(), 0.2f, world().deltaTime());
    // Runs in both modes, so walking past the player on the way to Endpos also fails the level.
    if (glm::distance(self.position(), _Player->position()) < 5) ControllerView::levelFail(world());
}

void Attacklev5script::attackplayer() {
    attack_ = true;
}

std::string Attacklev5script::fault() const {
    if (Endpos.empty()) return "no Endpos to walk to";
    return SceneFaults::withoutHealth(*object());
}

} // namespace dh

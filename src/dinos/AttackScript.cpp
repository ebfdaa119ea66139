/*
 * Walks a dinosaur to Endpos in fixed steps and, once it is near, drains a fill image until it is
 * empty and the level fails. Both phases run in onFrame, with once opening the second and d
 * closing it. A bullet in flight pauses walking and eating alike.
 */
#include "dinos/AttackScript.h"

#include "dinos/ControllerView.h"
#include "dinos/Default_script.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"
#include "platform/ui/Image.h"

namespace dh {

// Float steps of 0.005 leave under a millionth of a bar after 200 frames; that counts as empty.
constexpr float emptyBar = 1e-5f;

DH_REGISTER(AttackScript) {
    t.field("Endpos", &AttackScript::Endpos)
        .field("tenthealth", &AttackScript::tenthealth)
        .field("decrese", &AttackScript::decrese)
        .field("once", &AttackScript::once)
        .field("d", &AttackScript::d);
}

void AttackScript::onStart() {
    SceneFaults::report(*this, fault());
    health_ = object()->get<Default_script>();
    playState(*object(), "Walk");
}

void AttackScript::onFrame() {
    // Only exactly 0 stops it: hit points below 0 still count as alive here.
    if ((health_ && health_->Health_ == 0) || ControllerView::bulletInFlight(world())) return;
    SceneObject& self = *object();
    if (Endpos) {
        self.setPosition(stepToward(self.position(), Endpos->position(), 0.2f));
        // The walk does not stop here: it covers the last 2 units while the bar is already
        // draining.
        if (glm::distance(self.position(), Endpos->position()) < 2 && !once) {
            once = true;
            playState(self, "Eat");
        }
    }
    Image* bar = tenthealth ? tenthealth->get<Image>() : nullptr;
    if (!once || !bar) return;
    // At the default 0.005 a full bar lasts 200 frames, whatever their length.
    bar->setFillAmount(bar->fillAmount() - decrese);
    // Draining carries on after this; d only keeps the failure from being called again.
    if (bar->fillAmount() <= emptyBar && !d) {
        d = true;
        ControllerView::levelFail(world());
    }
}

std::string AttackScript::fault() const {
    if (Endpos.empty()) return "no Endpos to walk to";
    if (tenthealth.empty()) return "no tenthealth bar to eat";
    return SceneFaults::withoutHealth(*object());
}

} // namespace dh

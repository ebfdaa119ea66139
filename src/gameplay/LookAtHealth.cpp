/*
 * Turns its object to face Target_ on each frame. onStart takes the player from the controller on
 * the Static object; without a controller, Target_ stays as the scene set it.
 */
#include "gameplay/LookAtHealth.h"

#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"

namespace dh {

void LookAtHealth::onStart() {
    SceneObject* statics = world().findWithTag(tags::Static);
    if (auto* controller = statics ? statics->get<Script_Main>() : nullptr) Target_ = controller->Player_ref;
}

void LookAtHealth::onFrame() {
    if (Target_) object()->lookAt(Target_->position());
}

DH_REGISTER(LookAtHealth) {
    t.field("Target_", &LookAtHealth::Target_);
}

} // namespace dh

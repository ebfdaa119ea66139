#include "levels/LevelEnd.h"

#include "core/SceneHelpers.h"
#include "core/SceneNames.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"

namespace dh {

void LevelEnd::onActivate() {
    for (auto& o : offall) setActive(o, false);
    if (SceneObject* s = world().findWithTag(tags::Static))
        if (auto* controller = s->get<Script_Main>()) controller->OffGunsAll();
    invokeLater("LevelFail", 2.0f);
}

// Per frame, not per second: the overlay keeps filling while the game is paused.
void LevelEnd::onFrame() { addFill(object(), 0.02f); }

void LevelEnd::LevelFail() {
    setActive(Level_Fail_, true);
    if (SceneObject* parent = object()->parent()) parent->setActive(false);
}

DH_REGISTER(LevelEnd) {
    t.field("offall", &LevelEnd::offall).field("Level_Fail_", &LevelEnd::Level_Fail_).op("LevelFail", &LevelEnd::LevelFail);
}

} // namespace dh

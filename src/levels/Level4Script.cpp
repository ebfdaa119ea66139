/*
 * Runs one level: onStart sets the scene and starts the clock, onFrame tests both dinosaurs and
 * refreshes the kill label, and two named operations, Reload and Levelfail, carry the delayed
 * endings.
 */
#include "levels/Level4Script.h"

#include "gameplay/Script_Main.h"

namespace dh {

namespace {
constexpr float kTimeLimit = 120;
}

void Level4Script::onStart() {
    frame_.place(LevelFrame::Environment::Snow, 3);
    LevelFrame::activate(Dino1, Dino2);
    invokeLater("Levelfail", kTimeLimit);
}

void Level4Script::onFrame() {
    if (!Once && LevelFrame::allGone(Dino1, Dino2)) {
        Once = true;
        // Must come before complete, which queues Reload on this same behaviour; cancelling
        // afterwards would drop that too.
        cancelInvokes();
        frame_.complete(3);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Level4Script::Reload() {
    frame_.reload();
}

void Level4Script::Levelfail() {
    if (Script_Main* main = frame_.controller()) LevelFrame::activate(main->LevelEnd_);
}

DH_REGISTER(Level4Script) {
    t.field("Dino1", &Level4Script::Dino1)
        .field("Dino2", &Level4Script::Dino2)
        .field("Once", &Level4Script::Once)
        .field("Number_Of_Dinos", &Level4Script::Number_Of_Dinos)
        .op("Reload", &Level4Script::Reload)
        .op("Levelfail", &Level4Script::Levelfail);
}

} // namespace dh

/*
 * Runs the simplest level: one dinosaur is woken at the start, and its loss completes the level.
 */
#include "levels/Level1_script.h"

namespace dh {

void Level1_script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 0);
    LevelFrame::activate(Dino1);
}

void Level1_script::onFrame() {
    // The latch stops complete from being called again on later frames, while the kill label goes
    // on updating.
    if (!once && LevelFrame::gone(Dino1)) {
        once = true;
        frame_.complete(2);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Level1_script::Reload() {
    frame_.reload();
}

DH_REGISTER(Level1_script) {
    t.field("Dino1", &Level1_script::Dino1)
        .field("once", &Level1_script::once)
        .field("Number_Of_Dinos", &Level1_script::Number_Of_Dinos)
        .op("Reload", &Level1_script::Reload);
}

} // namespace dh

/*
 * Wakes two dinosaurs at the start and completes the level when both are gone. AttackBoth stands
 * apart from that flow and makes the pair charge.
 */
#include "levels/Level3_Script.h"
#include "core/Contracts.h"

namespace dh {

void Level3_Script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 2);
    LevelFrame::activate(Dino1, Dino2);
}

void Level3_Script::onFrame() {
    if (LevelFrame::allGone(Dino1, Dino2)) {
        frame_.complete(2);
        // Disabling the behaviour does the work of a latch, ending the per-frame test; the label
        // below is still updated in this last frame.
        setEnabled(false);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Level3_Script::Reload() {
    frame_.reload();
}

void Level3_Script::AttackBoth() {
    contract::Attack_Player::type.enable(Dino1.get(), true);
    contract::Attack_Player::type.enable(Dino2.get(), true);
}

DH_REGISTER(Level3_Script) {
    t.field("Dino1", &Level3_Script::Dino1)
        .field("Dino2", &Level3_Script::Dino2)
        .field("Number_Of_Dinos", &Level3_Script::Number_Of_Dinos)
        .op("Reload", &Level3_Script::Reload)
        .op("AttackBoth", &Level3_Script::AttackBoth);
}

} // namespace dh

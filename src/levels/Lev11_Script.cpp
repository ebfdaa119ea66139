/*
 * Runs level 11 as a single wave: onStart wakes three dinosaurs and onFrame completes the level
 * once all are gone. Go_Dinos is called from a gun's level hook and only enables charges.
 */
#include "levels/Lev11_Script.h"
#include "core/Contracts.h"

namespace dh {

void Lev11_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 10);
    LevelFrame::activate(Dino1, Dino2, Dino3);
}

void Lev11_Script::onFrame() {
    // The latch lets complete run once, although the condition stays true on later frames.
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3)) {
        a = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev11_Script::Reload() {
    frame_.reload();
}

void Lev11_Script::Go_Dinos() {
    contract::Attack_Default::type.enable(Dino2.get(), true);
    contract::Attack_Default::type.enable(Dino3.get(), true);
}

DH_REGISTER(Lev11_Script) {
    t.field("Dino1", &Lev11_Script::Dino1)
        .field("Dino2", &Lev11_Script::Dino2)
        .field("Dino3", &Lev11_Script::Dino3)
        .field("Number_Of_Dinos", &Lev11_Script::Number_Of_Dinos)
        .field("a", &Lev11_Script::a)
        .op("Reload", &Lev11_Script::Reload)
        .op("Go_Dinos", &Lev11_Script::Go_Dinos);
}

} // namespace dh

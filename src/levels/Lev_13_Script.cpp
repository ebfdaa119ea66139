/*
 * Plays two waves, a pair and then four dinosaurs together, with the second woken in the frame
 * that finds the first gone. The latches a and c keep both steps from repeating.
 */
#include "levels/Lev_13_Script.h"

namespace dh {

void Lev_13_Script::onStart() {
    frame_.place(LevelFrame::Environment::Snow, 12);
    LevelFrame::activate(Dino1, Dino2);
}

void Lev_13_Script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2)) {
        a = true;
        LevelFrame::activate(Dino3, Dino4, Dino5, Dino6);
    }
    // All six are tested, so the level completes when the last of either wave is gone, in whatever
    // order the second wave falls.
    if (!c && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6)) {
        c = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev_13_Script::Reload() {
    frame_.reload();
}

DH_REGISTER(Lev_13_Script) {
    t.field("a", &Lev_13_Script::a)
        .field("c", &Lev_13_Script::c)
        .field("Dino1", &Lev_13_Script::Dino1)
        .field("Dino2", &Lev_13_Script::Dino2)
        .field("Dino3", &Lev_13_Script::Dino3)
        .field("Dino4", &Lev_13_Script::Dino4)
        .field("Dino5", &Lev_13_Script::Dino5)
        .field("Dino6", &Lev_13_Script::Dino6)
        .field("Number_Of_Dinos", &Lev_13_Script::Number_Of_Dinos)
        .op("Reload", &Lev_13_Script::Reload);
}

} // namespace dh

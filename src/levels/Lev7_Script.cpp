/*
 * Steps a level through waves by polling once a frame: onStart wakes a pair, and onFrame wakes the
 * next dinosaur when the ones before it are gone. The latches a, b, c and Once make each step fire
 * a single time, since its condition stays true on later frames.
 */
#include "levels/Lev7_Script.h"

namespace dh {

void Lev7_Script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 6);
    LevelFrame::activate(Dino1, Dino2);
}

void Lev7_Script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2)) {
        a = true;
        // The string must stay equal to the op name registered below for Wait, which wakes Dino3.
        invokeLater("Wait", 8);
    }
    if (!b && LevelFrame::gone(Dino3)) {
        b = true;
        LevelFrame::activate(Dino4);
    }
    if (!c && LevelFrame::gone(Dino4)) {
        c = true;
        LevelFrame::activate(Dino5);
    }
    if (!Once && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5)) {
        Once = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev7_Script::Reload() {
    frame_.reload();
}

void Lev7_Script::Wait() {
    LevelFrame::activate(Dino3);
}

DH_REGISTER(Lev7_Script) {
    t.field("Dino1", &Lev7_Script::Dino1)
        .field("Dino2", &Lev7_Script::Dino2)
        .field("Dino3", &Lev7_Script::Dino3)
        .field("Dino4", &Lev7_Script::Dino4)
        .field("Dino5", &Lev7_Script::Dino5)
        .field("a", &Lev7_Script::a)
        .field("b", &Lev7_Script::b)
        .field("c", &Lev7_Script::c)
        .field("Once", &Lev7_Script::Once)
        .field("Number_Of_Dinos", &Lev7_Script::Number_Of_Dinos)
        .op("Reload", &Lev7_Script::Reload)
        .op("Wait", &Lev7_Script::Wait);
}

} // namespace dh

/*
 * Runs level 5 as a relay: onFrame checks each dinosaur in turn and wakes the next when it is
 * gone. Each of d1 to d4 guards one handover, and Once guards the completion.
 */
#include "levels/Lev5Script.h"

namespace dh {

void Lev5Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 4);
    LevelFrame::activate(Dino1);
}

void Lev5Script::onFrame() {
    // The latch makes the handover happen once, since Dino1 stays gone on every later frame.
    if (!d1 && LevelFrame::gone(Dino1)) {
        d1 = true;
        LevelFrame::activate(Dino2);
    }
    // Relies on a sleeping dinosaur not counting as gone; otherwise Dino3 would wake before Dino2
    // had appeared.
    if (!d2 && LevelFrame::gone(Dino2)) {
        d2 = true;
        LevelFrame::activate(Dino3);
    }
    if (!d3 && LevelFrame::gone(Dino3)) {
        d3 = true;
        LevelFrame::activate(Dino4);
    }
    if (!d4 && LevelFrame::gone(Dino4)) {
        d4 = true;
        LevelFrame::activate(Dino5);
    }
    // Dino5 wakes nobody, so its end is noticed only here.
    if (!Once && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5)) {
        Once = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev5Script::Reload() {
    frame_.reload();
}

DH_REGISTER(Lev5Script) {
    t.field("Dino1", &Lev5Script::Dino1)
        .field("Dino2", &Lev5Script::Dino2)
        .field("Dino3", &Lev5Script::Dino3)
        .field("Dino4", &Lev5Script::Dino4)
        .field("Dino5", &Lev5Script::Dino5)
        .field("d1", &Lev5Script::d1)
        .field("d2", &Lev5Script::d2)
        .field("d3", &Lev5Script::d3)
        .field("d4", &Lev5Script::d4)
        .field("Once", &Lev5Script::Once)
        .field("Number_Of_Dinos", &Lev5Script::Number_Of_Dinos)
        .op("Reload", &Lev5Script::Reload);
}

} // namespace dh

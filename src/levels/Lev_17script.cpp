/*
 * Opens with two dinosaurs, and their end both wakes two more and starts three timers for the late
 * arrivals. Those timers run on their own, so the late dinosaurs come whether or not the earlier
 * ones are gone.
 */
#include "levels/Lev_17script.h"

namespace dh {

void Lev_17script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 16);
    LevelFrame::activate(Dino1, Dino2);
}

void Lev_17script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2)) {
        a = true;
        LevelFrame::activate(Dino6, Dino7);
        // The three delays count from the same frame, not from one another: the arrivals are 10
        // seconds apart, and Dino4 comes at 40 even if Dino3 is still there. Each string must
        // match an op registered below.
        invokeLater("dinosaur3", 30);
        invokeLater("dinosaur4", 40);
        invokeLater("dinosaur5", 50);
    }
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6, Dino7)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev_17script::Reload() {
    frame_.reload();
}

void Lev_17script::dinosaur3() {
    LevelFrame::activate(Dino3);
}

void Lev_17script::dinosaur4() {
    LevelFrame::activate(Dino4);
}

void Lev_17script::dinosaur5() {
    LevelFrame::activate(Dino5);
}

DH_REGISTER(Lev_17script) {
    t.field("Dino1", &Lev_17script::Dino1)
        .field("Dino2", &Lev_17script::Dino2)
        .field("Dino3", &Lev_17script::Dino3)
        .field("Dino4", &Lev_17script::Dino4)
        .field("Dino5", &Lev_17script::Dino5)
        .field("Dino6", &Lev_17script::Dino6)
        .field("Dino7", &Lev_17script::Dino7)
        .field("a", &Lev_17script::a)
        .field("b", &Lev_17script::b)
        .field("Number_Of_Dinos", &Lev_17script::Number_Of_Dinos)
        .op("Reload", &Lev_17script::Reload)
        .op("dinosaur3", &Lev_17script::dinosaur3)
        .op("dinosaur4", &Lev_17script::dinosaur4)
        .op("dinosaur5", &Lev_17script::dinosaur5);
}

} // namespace dh

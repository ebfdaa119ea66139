/*
 * Runs level 6 as two pairs of dinosaurs separated by a timed walk. When the first pair is gone,
 * onFrame starts the walk and schedules Stop_, which wakes the second pair.
 */
#include "levels/Lev6_Script.h"

namespace dh {

namespace {
// Used for both the walk and the timer, so the second pair wakes as the walk's time runs out.
constexpr float kWalk = 20;
}

void Lev6_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 5);
    LevelFrame::activate(Dino1, Dino2);
}

void Lev6_Script::onFrame() {
    if (!once && LevelFrame::allGone(Dino1, Dino2)) {
        once = true;
        frame_.walk(kWalk);
        invokeLater("Stop_", kWalk);
    }
    // Needs all four gone, so the level stays open during the walk.
    if (!a1 && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4)) {
        a1 = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev6_Script::Reload() {
    frame_.reload();
}

void Lev6_Script::Stop_() {
    LevelFrame::activate(Dino3, Dino4);
}

DH_REGISTER(Lev6_Script) {
    t.field("Dino1", &Lev6_Script::Dino1)
        .field("Dino2", &Lev6_Script::Dino2)
        .field("Dino3", &Lev6_Script::Dino3)
        .field("Dino4", &Lev6_Script::Dino4)
        .field("once", &Lev6_Script::once)
        .field("a1", &Lev6_Script::a1)
        .field("Number_Of_Dinos", &Lev6_Script::Number_Of_Dinos)
        .op("Reload", &Lev6_Script::Reload)
        .op("Stop_", &Lev6_Script::Stop_);
}

} // namespace dh

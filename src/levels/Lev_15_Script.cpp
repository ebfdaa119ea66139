/*
 * Splits six dinosaurs into two waves of three around a guided walk. The first wave's end starts
 * the walk, the walk is given OnRest by name, and OnRest wakes the second wave, so control leaves
 * onFrame between the two.
 */
#include "levels/Lev_15_Script.h"

namespace dh {

void Lev_15_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 14);
    LevelFrame::activate(Dino1, Dino2, Dino3);
}

void Lev_15_Script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3)) {
        a = true;
        // Renaming OnRest means changing this string and the registered op together; otherwise
        // Dino4 to Dino6 are never woken and the win test below has nothing to complete it.
        frame_.guided(Camera1, camera2, {0, LevelFrame::CameraReset::WorldIdentity, 24, "OnRest", 23});
    }
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev_15_Script::Reload() {
    frame_.reload();
}

void Lev_15_Script::OnRest() {
    LevelFrame::lookControls(Camera1, camera2, true);
    LevelFrame::activate(Dino4, Dino5, Dino6);
}

DH_REGISTER(Lev_15_Script) {
    t.field("Dino1", &Lev_15_Script::Dino1)
        .field("Dino2", &Lev_15_Script::Dino2)
        .field("Dino3", &Lev_15_Script::Dino3)
        .field("Dino4", &Lev_15_Script::Dino4)
        .field("Dino5", &Lev_15_Script::Dino5)
        .field("Dino6", &Lev_15_Script::Dino6)
        .field("Camera1", &Lev_15_Script::Camera1)
        .field("camera2", &Lev_15_Script::camera2)
        .field("a", &Lev_15_Script::a)
        .field("b", &Lev_15_Script::b)
        .field("Number_Of_Dinos", &Lev_15_Script::Number_Of_Dinos)
        .op("Reload", &Lev_15_Script::Reload)
        .op("OnRest", &Lev_15_Script::OnRest);
}

} // namespace dh

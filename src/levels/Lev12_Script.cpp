/*
 * Runs level 12 in three steps: four dinosaurs, then two more as a guided walk begins, then a last
 * one. The walk is given the name OnCam_scripts as its follow-up, which returns the look controls
 * and wakes Dino7. The latches a and b keep the walk and the completion from repeating.
 */
#include "levels/Lev12_Script.h"

#include <optional>

namespace dh {

void Lev12_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 11);
    LevelFrame::activate(Dino1, Dino2, Dino3, Dino4);
}

void Lev12_Script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4)) {
        a = true;
        // The name passed here has to match the operation registered at the end.
        frame_.guided(Camera1, camera2,
                      {-30, LevelFrame::CameraReset::WorldIdentity, std::nullopt, "OnCam_scripts", 11});
        LevelFrame::activate(Dino6, Dino5);
    }
    // Counts Dino7 as well, so the level stays open until the dinosaur woken after the walk is
    // gone too.
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6, Dino7)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev12_Script::Reload() {
    frame_.reload();
}

void Lev12_Script::OnCam_scripts() {
    LevelFrame::lookControls(Camera1, camera2, true);
    LevelFrame::activate(Dino7);
}

DH_REGISTER(Lev12_Script) {
    t.field("Dino1", &Lev12_Script::Dino1)
        .field("Dino2", &Lev12_Script::Dino2)
        .field("Dino3", &Lev12_Script::Dino3)
        .field("Dino4", &Lev12_Script::Dino4)
        .field("Dino5", &Lev12_Script::Dino5)
        .field("Dino6", &Lev12_Script::Dino6)
        .field("Dino7", &Lev12_Script::Dino7)
        .field("Camera1", &Lev12_Script::Camera1)
        .field("camera2", &Lev12_Script::camera2)
        .field("a", &Lev12_Script::a)
        .field("b", &Lev12_Script::b)
        .field("Number_Of_Dinos", &Lev12_Script::Number_Of_Dinos)
        .op("Reload", &Lev12_Script::Reload)
        .op("OnCam_scripts", &Lev12_Script::OnCam_scripts);
}

} // namespace dh

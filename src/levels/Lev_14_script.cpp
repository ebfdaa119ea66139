/*
 * Plays two waves with a camera-guided walk between them. When the first five dinosaurs are gone,
 * onFrame starts the walk and hands it the name Cam_On; that method brings in the last two, and
 * onFrame completes the level once all seven are gone.
 */
#include "levels/Lev_14_script.h"

namespace dh {

void Lev_14_script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 13);
    LevelFrame::activate(Dino1, Dino2, Dino3, Dino4, Dino5);
}

void Lev_14_script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5)) {
        a = true;
        // Cam_On is passed as text, so it must match the op registered below. The latch set just
        // before keeps the walk from being started again every frame.
        frame_.guided(Camera1, camera2, {0, LevelFrame::CameraReset::WorldIdentity, 24, "Cam_On", 23});
    }
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6, Dino7)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev_14_script::Reload() {
    frame_.reload();
}

void Lev_14_script::Cam_On() {
    LevelFrame::lookControls(Camera1, camera2, true);
    LevelFrame::activate(Dino6, Dino7);
}

DH_REGISTER(Lev_14_script) {
    t.field("Dino1", &Lev_14_script::Dino1)
        .field("Dino2", &Lev_14_script::Dino2)
        .field("Dino3", &Lev_14_script::Dino3)
        .field("Dino4", &Lev_14_script::Dino4)
        .field("Dino5", &Lev_14_script::Dino5)
        .field("Dino6", &Lev_14_script::Dino6)
        .field("Dino7", &Lev_14_script::Dino7)
        .field("Camera1", &Lev_14_script::Camera1)
        .field("camera2", &Lev_14_script::camera2)
        .field("a", &Lev_14_script::a)
        .field("b", &Lev_14_script::b)
        .field("Number_Of_Dinos", &Lev_14_script::Number_Of_Dinos)
        .op("Reload", &Lev_14_script::Reload)
        .op("Cam_On", &Lev_14_script::Cam_On);
}

} // namespace dh

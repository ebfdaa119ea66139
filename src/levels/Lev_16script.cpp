/*
 * Runs three dinosaurs, a guided walk and three more, with onFrame deciding when the walk starts
 * and when the level is won. The second wave is not woken there but in Rest_, whose name is handed
 * to the walk.
 */
#include "levels/Lev_16script.h"

namespace dh {

void Lev_16script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 15);
    LevelFrame::activate(Dino1, Dino2, Dino3);
}

void Lev_16script::onFrame() {
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3)) {
        a = true;
        frame_.guided(Camera1, camera2, {0, LevelFrame::CameraReset::WorldIdentity, 24, "Rest_", 23});
    }
    // The test names both waves, though the first is already gone by the time it can pass. The
    // latch b is needed because the condition holds on every frame after the win.
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev_16script::Reload() {
    frame_.reload();
}

// Both steps belong at the end of the walk: the look controls are switched on for the two cameras
// and the second wave appears.
void Lev_16script::Rest_() {
    LevelFrame::lookControls(Camera1, camera2, true);
    LevelFrame::activate(Dino4, Dino5, Dino6);
}

DH_REGISTER(Lev_16script) {
    t.field("Dino1", &Lev_16script::Dino1)
        .field("Dino2", &Lev_16script::Dino2)
        .field("Dino3", &Lev_16script::Dino3)
        .field("Dino4", &Lev_16script::Dino4)
        .field("Dino5", &Lev_16script::Dino5)
        .field("Dino6", &Lev_16script::Dino6)
        .field("Camera1", &Lev_16script::Camera1)
        .field("camera2", &Lev_16script::camera2)
        .field("Ref_pos", &Lev_16script::Ref_pos)
        .field("Second_Type", &Lev_16script::Second_Type)
        .field("a", &Lev_16script::a)
        .field("b", &Lev_16script::b)
        .field("c", &Lev_16script::c)
        .field("Number_Of_Dinos", &Lev_16script::Number_Of_Dinos)
        .op("Reload", &Lev_16script::Reload)
        .op("Rest_", &Lev_16script::Rest_);
}

} // namespace dh

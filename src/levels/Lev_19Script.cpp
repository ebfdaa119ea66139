/*
 * Drives two waves from one list, six dinosaurs at indices 0 to 5 and four at 6 to 9, with a
 * guided walk between them that reaches OnRest by name. Range ends are inclusive.
 */
#include "levels/Lev_19Script.h"

namespace dh {

namespace {
constexpr std::size_t kEntries = 10;
}

void Lev_19Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 18);
    LevelFrame::activate(Dinos, 0, 5);
}

void Lev_19Script::onFrame() {
    if (!a && LevelFrame::allGone(Dinos, 0, 5)) {
        a = true;
        frame_.guided(Camera1, camera2, {90, LevelFrame::CameraReset::LocalZero, 8, "OnRest", 7});
    }
    // This range spans both waves, so its last index must stay equal to the end of the range woken
    // in OnRest and to kEntries minus one.
    if (!b && LevelFrame::allGone(Dinos, 0, 9)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

std::string Lev_19Script::validate() const {
    if (Dinos.size() < kEntries) return "Dinos needs " + std::to_string(kEntries) + " entries";
    return {};
}

void Lev_19Script::Reload() {
    frame_.reload();
}

void Lev_19Script::OnRest() {
    LevelFrame::activate(Dinos, 6, 9);
    LevelFrame::lookControls(Camera1, camera2, true);
}

DH_REGISTER(Lev_19Script) {
    t.field("Dinos", &Lev_19Script::Dinos)
        .field("Camera1", &Lev_19Script::Camera1)
        .field("camera2", &Lev_19Script::camera2)
        .field("a", &Lev_19Script::a)
        .field("b", &Lev_19Script::b)
        .field("Number_Of_Dinos", &Lev_19Script::Number_Of_Dinos)
        .op("Reload", &Lev_19Script::Reload)
        .op("OnRest", &Lev_19Script::OnRest);
}

} // namespace dh

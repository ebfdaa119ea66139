/*
 * Keeps its dinosaurs in one list and picks waves by index range, both ends included: 0 to 2
 * before the guided walk and 3 to 8 after it. The walk reaches Attack_Rest by name to start the
 * second wave.
 */
#include "levels/Lev_18_Script.h"

namespace dh {

namespace {
// One more than the highest index used, 8; raise it if a range below grows.
constexpr std::size_t kEntries = 9;
}

void Lev_18_Script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 17);
    LevelFrame::activate(AllDinos, 0, 2);
}

void Lev_18_Script::onFrame() {
    if (!a && LevelFrame::allGone(AllDinos, 0, 2)) {
        a = true;
        frame_.guided(Camera1, camera2, {90, LevelFrame::CameraReset::LocalZero, 8.5f, "Attack_Rest", 8});
    }
    if (!b && LevelFrame::allGone(AllDinos, 3, 8)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

std::string Lev_18_Script::validate() const {
    // A longer list passes, but entries past index 8 are neither woken nor counted for the win.
    if (AllDinos.size() < kEntries) return "AllDinos needs " + std::to_string(kEntries) + " entries";
    return {};
}

void Lev_18_Script::Reload() {
    frame_.reload();
}

void Lev_18_Script::Attack_Rest() {
    LevelFrame::lookControls(Camera1, camera2, true);
    LevelFrame::activate(AllDinos, 3, 8);
}

DH_REGISTER(Lev_18_Script) {
    t.field("AllDinos", &Lev_18_Script::AllDinos)
        .field("Camera1", &Lev_18_Script::Camera1)
        .field("camera2", &Lev_18_Script::camera2)
        .field("a", &Lev_18_Script::a)
        .field("b", &Lev_18_Script::b)
        .field("Number_Of_Dinos", &Lev_18_Script::Number_Of_Dinos)
        .op("Reload", &Lev_18_Script::Reload)
        .op("Attack_Rest", &Lev_18_Script::Attack_Rest);
}

} // namespace dh

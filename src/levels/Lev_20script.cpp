/*
 * Steps ten list entries through overlapping waves, each guarded by its own latch. Entries 0, 1, 3
 * and 4 start; 2 follows 1; when 0 to 4 are gone a guided walk leads to Rest_On, which wakes 5, 6
 * and 9; and 7 and 8 follow 5 and 6.
 */
#include "levels/Lev_20script.h"

namespace dh {

namespace {
constexpr std::size_t kEntries = 10;
}

void Lev_20script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 19);
    // Entry 2 is left out on purpose of the sequence: it replaces entry 1 in onFrame, so a plain 0
    // to 4 range would wake it too soon.
    LevelFrame::activate(LevelFrame::entry(Dinos_, 0), LevelFrame::entry(Dinos_, 1),
                         LevelFrame::entry(Dinos_, 3), LevelFrame::entry(Dinos_, 4));
}

void Lev_20script::onFrame() {
    if (LevelFrame::allGone(Dinos_, 0, 4) && !b) {
        b = true;
        frame_.guided(Camera1, camera2, {90, LevelFrame::CameraReset::LocalZero, 18, "Rest_On", 17});
    }
    if (!a && LevelFrame::gone(LevelFrame::entry(Dinos_, 1))) {
        a = true;
        LevelFrame::activate(LevelFrame::entry(Dinos_, 2));
    }
    // Entry 9 wakes together with 5 and 6 but is not tested here, so 7 and 8 arrive even while it
    // remains. The win test below does include it.
    if (LevelFrame::allGone(Dinos_, 5, 6) && !c) {
        c = true;
        LevelFrame::activate(Dinos_, 7, 8);
    }
    if (LevelFrame::allGone(Dinos_, 0, 9) && !d) {
        d = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

std::string Lev_20script::validate() const {
    if (Dinos_.size() < kEntries) return "Dinos_ needs " + std::to_string(kEntries) + " entries";
    return {};
}

void Lev_20script::Reload() {
    frame_.reload();
}

void Lev_20script::Rest_On() {
    LevelFrame::activate(LevelFrame::entry(Dinos_, 9), LevelFrame::entry(Dinos_, 5),
                         LevelFrame::entry(Dinos_, 6));
    LevelFrame::lookControls(Camera1, camera2, true);
}

DH_REGISTER(Lev_20script) {
    t.field("Dinos_", &Lev_20script::Dinos_)
        .field("Camera1", &Lev_20script::Camera1)
        .field("camera2", &Lev_20script::camera2)
        .field("a", &Lev_20script::a)
        .field("b", &Lev_20script::b)
        .field("c", &Lev_20script::c)
        .field("d", &Lev_20script::d)
        .field("attack", &Lev_20script::attack)
        .field("Number_Of_Dinos", &Lev_20script::Number_Of_Dinos)
        .op("Reload", &Lev_20script::Reload)
        .op("Rest_On", &Lev_20script::Rest_On);
}

} // namespace dh

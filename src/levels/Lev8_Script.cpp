/*
 * Plays two dinosaurs in turn, then a walk, then a group of three, with onFrame testing the state
 * each frame and one latch per step. The last group is woken by a timer through the registered
 * name Next_dinos, not by a kill.
 */
#include "levels/Lev8_Script.h"

#include <optional>

namespace dh {

void Lev8_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 7);
    LevelFrame::deactivate(_Asset1);
    LevelFrame::deactivate(_Asset2);
    LevelFrame::activate(_Asset3, _Asset4, Dino1);
}

void Lev8_Script::onFrame() {
    if (!a && LevelFrame::gone(Dino1)) {
        a = true;
        LevelFrame::activate(Dino2);
    }
    if (!b && LevelFrame::gone(Dino2)) {
        b = true;
        // The walk and the 11-second timer start in the same frame. Nothing here waits for the
        // walk to report its end, so a change to its length needs a matching change to the delay.
        frame_.walk(std::nullopt);
        invokeLater("Next_dinos", 11);
    }
    if (!e && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5)) {
        e = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev8_Script::Reload() {
    frame_.reload();
}

void Lev8_Script::Next_dinos() {
    LevelFrame::activate(Dino3, Dino5, Dino4);
}

DH_REGISTER(Lev8_Script) {
    t.field("Dino1", &Lev8_Script::Dino1)
        .field("Dino2", &Lev8_Script::Dino2)
        .field("Dino3", &Lev8_Script::Dino3)
        .field("Dino4", &Lev8_Script::Dino4)
        .field("Dino5", &Lev8_Script::Dino5)
        .field("a", &Lev8_Script::a)
        .field("b", &Lev8_Script::b)
        .field("e", &Lev8_Script::e)
        .field("Number_Of_Dinos", &Lev8_Script::Number_Of_Dinos)
        .field("_Asset1", &Lev8_Script::_Asset1)
        .field("_Asset2", &Lev8_Script::_Asset2)
        .field("_Asset3", &Lev8_Script::_Asset3)
        .field("_Asset4", &Lev8_Script::_Asset4)
        .op("Reload", &Lev8_Script::Reload)
        .op("Next_dinos", &Lev8_Script::Next_dinos);
}

} // namespace dh

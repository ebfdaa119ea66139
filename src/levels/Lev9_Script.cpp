/*
 * Runs a chain of six targets in which losing one wakes the next, while a dinosaur stays active
 * beside them from the start. The win depends on the targets alone; the dinosaur's health is then
 * set to zero by the level itself.
 */
#include "levels/Lev9_Script.h"
#include "core/Contracts.h"

namespace dh {

void Lev9_Script::onStart() {
    frame_.place(LevelFrame::Environment::Grass, 6);
    LevelFrame::activate(Dinosaur, Aim1);
}

void Lev9_Script::onFrame() {
    const Ref<SceneObject>* aims[] = {&Aim1, &Aim2, &Aim3, &Aim4, &Aim5, &Aim6};
    // Five links join six targets: links[0] guards the step from Aim1 to Aim2 and links[4] the
    // step from Aim5 to Aim6, so i + 1 stops at 5. The pointers lead to the member flags, which
    // keep their values between frames.
    bool* links[] = {&_Aim1, &_Aim2, &_Aim3, &_Aim4, &_Aim5};
    for (int i = 0; i < 5; ++i)
        if (!*links[i] && LevelFrame::gone(*aims[i])) {
            *links[i] = true;
            LevelFrame::activate(*aims[i + 1]);
        }
    if (!Once && LevelFrame::allGone(Aim1, Aim2, Aim3, Aim4, Aim5, Aim6)) {
        Once = true;
        contract::Default_script::Health_.set(contract::Default_script::type.on(Dinosaur.get()), 0);
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev9_Script::Reload() {
    frame_.reload();
}

DH_REGISTER(Lev9_Script) {
    t.field("Aim1", &Lev9_Script::Aim1)
        .field("Aim2", &Lev9_Script::Aim2)
        .field("Aim3", &Lev9_Script::Aim3)
        .field("Aim4", &Lev9_Script::Aim4)
        .field("Aim5", &Lev9_Script::Aim5)
        .field("Aim6", &Lev9_Script::Aim6)
        .field("_Aim1", &Lev9_Script::_Aim1)
        .field("_Aim2", &Lev9_Script::_Aim2)
        .field("_Aim3", &Lev9_Script::_Aim3)
        .field("_Aim4", &Lev9_Script::_Aim4)
        .field("_Aim5", &Lev9_Script::_Aim5)
        .field("Once", &Lev9_Script::Once)
        .field("Number_Of_Dinos", &Lev9_Script::Number_Of_Dinos)
        .field("Dinosaur", &Lev9_Script::Dinosaur)
        .op("Reload", &Lev9_Script::Reload);
}

} // namespace dh

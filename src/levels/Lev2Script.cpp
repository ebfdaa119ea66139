/*
 * Runs level 2, where only dino2 is really hunted. Destroying Dino1 at the start makes the first
 * check in onFrame succeed, and that check wakes dino2.
 */
#include "levels/Lev2Script.h"

#include "platform/World.h"

namespace dh {

void Lev2Script::onStart() {
    LevelFrame::activate(Asset_);
    frame_.place(LevelFrame::Environment::Grass, 1);
    LevelFrame::activate(Dino1);
    // This removal is the trigger for dino2; without it dino2 would sleep until Dino1 was gone
    // some other way.
    if (Dino1) world().destroy(Dino1.get());
}

void Lev2Script::onFrame() {
    if (!a1 && LevelFrame::gone(Dino1)) {
        a1 = true;
        LevelFrame::activate(dino2);
        LevelFrame::play(dino2, "Eat");
    }
    if (!a2 && LevelFrame::allGone(dino2, Dino1)) {
        a2 = true;
        frame_.complete(3);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev2Script::Reload() {
    frame_.reload();
}

DH_REGISTER(Lev2Script) {
    t.field("Dino1", &Lev2Script::Dino1)
        .field("dino2", &Lev2Script::dino2)
        .field("Asset_", &Lev2Script::Asset_)
        .field("Number_Of_Dinos", &Lev2Script::Number_Of_Dinos)
        .field("a1", &Lev2Script::a1)
        .field("a2", &Lev2Script::a2)
        .op("Reload", &Lev2Script::Reload);
}

} // namespace dh

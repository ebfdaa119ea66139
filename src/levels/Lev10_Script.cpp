/*
 * Runs level 10 as two waves of three dinosaurs with a walk between them. onFrame polls for the
 * end of each wave, using a and b as latches, and a delayed On_Remain wakes the second. The guns
 * drive the rest from outside: their shots call Attck_first and Attck_first2, which replace the
 * dinosaurs' charge components.
 */
#include "levels/Lev10_Script.h"

#include <optional>

#include "core/Contracts.h"
#include "platform/World.h"

namespace dh {

namespace {
constexpr float kSlowCharge = 0.15f;
namespace charge = contract::Attack_Default;
} // namespace

void Lev10_Script::onStart() {
    frame_.place(LevelFrame::Environment::Desert, 9);
    LevelFrame::activate(Dino1, Dino2, Dino3);
}

void Lev10_Script::onFrame() {
    // A finished wave stays finished, so without the latch the walk and the timer would restart
    // every frame.
    if (!a && LevelFrame::allGone(Dino1, Dino2, Dino3)) {
        a = true;
        frame_.walk(std::nullopt);
        invokeLater("On_Remain", 10);
    }
    // Relies on sleeping dinosaurs not counting as gone; otherwise the level could complete before
    // the second wave wakes.
    if (!b && LevelFrame::allGone(Dino1, Dino2, Dino3, Dino4, Dino5, Dino6)) {
        b = true;
        frame_.complete(4);
    }
    frame_.killLabel(Number_Of_Dinos);
}

void Lev10_Script::Reload() {
    frame_.reload();
}

void Lev10_Script::On_Remain() {
    LevelFrame::activate(Dino4, Dino5, Dino6);
}

void Lev10_Script::Attck_first() {
    if (!Dino1) return;
    // Every gun's first shot lands here; the charge the first one attached stays the only one, so
    // the T-Rex never charges twice per frame.
    if (charge_) return;
    // The existing charge is switched off, not destroyed, before the fresh one is added; charge_
    // then marks the job as done.
    charge::type.enable(Dino1.get(), false);
    charge_ = Dino1->addByTypeName(charge::type.type());
}

void Lev10_Script::Attck_first2() {
    for (const Ref<SceneObject>* dino : {&Dino4, &Dino5, &Dino6}) {
        if (!*dino) continue;
        if (Component* old = charge::type.on(dino->get())) world().destroy(old);
        (*dino)->addByTypeName(charge::type.type());
        // The old charge is still first until the end of the frame; Speed catches the new one.
        charge::attackspeed.set(charge::type.on(dino->get()), kSlowCharge);
    }
    // By the time this runs the destroyed charges are gone, so the lookup in Speed finds the new
    // ones.
    invokeLater("Speed", 1);
}

void Lev10_Script::Speed() {
    for (const Ref<SceneObject>* dino : {&Dino4, &Dino5, &Dino6})
        charge::attackspeed.set(charge::type.on(dino->get()), kSlowCharge);
}

DH_REGISTER(Lev10_Script) {
    t.field("Dino1", &Lev10_Script::Dino1)
        .field("Dino2", &Lev10_Script::Dino2)
        .field("Dino3", &Lev10_Script::Dino3)
        .field("Dino4", &Lev10_Script::Dino4)
        .field("Dino5", &Lev10_Script::Dino5)
        .field("Dino6", &Lev10_Script::Dino6)
        .field("a", &Lev10_Script::a)
        .field("b", &Lev10_Script::b)
        .field("c", &Lev10_Script::c)
        .field("can_Attack", &Lev10_Script::can_Attack)
        .field("Number_Of_Dinos", &Lev10_Script::Number_Of_Dinos)
        .op("Reload", &Lev10_Script::Reload)
        .op("On_Remain", &Lev10_Script::On_Remain)
        .op("Attck_first", &Lev10_Script::Attck_first)
        .op("Attck_first2", &Lev10_Script::Attck_first2)
        .op("Speed", &Lev10_Script::Speed);
}

} // namespace dh

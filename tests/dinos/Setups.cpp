/*
 * Builds the dinosaur used by the trigger tests: 2 hit points, one behaviour picked by its type
 * name, and the fields that behaviour needs. The target starts as the player, and the branches
 * whose behaviour walks to an end point replace it with a marker. An unknown type matches no
 * branch and leaves the behaviour null.
 */
#include "Setups.h"

#include "dinos/AttackScript.h"
#include "dinos/Attack_Default.h"
#include "dinos/Attack_Player.h"
#include "dinos/Attacklev5script.h"
#include "dinos/ComeAndAttackScript.h"
#include "dinos/Go_Stright.h"
#include "dinos/MoveScriptDino.h"
#include "dinos/MoveTheir.h"
#include "dinos/MoveTowardPlayer_.h"

namespace dh::test {

Rig attach(DinoWorld& w, const std::string& type, Vec3 at, Vec3 targetAt) {
    Rig s;
    s.dino = w.dino(type, at);
    s.health = w.health(s.dino, 2);
    s.target = w.player;
    if (type == "MoveScriptDino") {
        s.behaviour = s.dino->add<MoveScriptDino>();
    } else if (type == "MoveTheir") {
        s.target = w.marker("End", targetAt);
        s.behaviour = s.dino->add<MoveTheir>();
        static_cast<MoveTheir*>(s.behaviour)->EndTarget = s.target;
    } else if (type == "MoveTowardPlayer_") {
        auto* b = s.dino->add<MoveTowardPlayer_>();
        b->forthis = true;
        s.behaviour = b;
    } else if (type == "Go_Stright") {
        // Placed by its own activation, so it joins inactive with its fields set.
        s.target = w.marker("End", targetAt);
        s.dino->setActive(false);
        auto* b = s.dino->add<Go_Stright>();
        b->End_pos = s.target;
        b->Next_gob = w.marker("Next", targetAt);
        b->Start_pos = at;
        b->Speed_ = 0.1f;
        b->TimeToUnable = 30;
        s.behaviour = b;
        s.dino->setActive(true);
    } else if (type == "AttackScript") {
        s.target = w.marker("End", targetAt);
        auto* b = s.dino->add<AttackScript>();
        b->Endpos = s.target;
        // The trigger tests look this bar up by the name "Eaten" to read its fill, so the two
        // names must stay equal.
        b->tenthealth = w.bar("Eaten");
        s.behaviour = b;
    } else if (type == "Attack_Default") {
        s.behaviour = s.dino->add<Attack_Default>();
    } else if (type == "Attack_Player") {
        auto* b = s.dino->add<Attack_Player>();
        // At 0.2 a second a frame of 1/60 s covers 1/300 of the distance, the first step the
        // trigger table expects for this type.
        b->Attack_speed = 0.2f;
        s.behaviour = b;
    } else if (type == "Attacklev5script") {
        s.target = w.marker("Goal", targetAt);
        auto* b = s.dino->add<Attacklev5script>();
        b->Endpos = s.target;
        b->Seperate_ = true;
        s.behaviour = b;
    } else if (type == "ComeAndAttackScript") {
        s.behaviour = s.dino->add<ComeAndAttackScript>();
    }
    // Reached after the branches, since only they settle who the target is. When it is a marker,
    // the player stays where DinoWorld put it.
    if (s.target == w.player) w.player->setPosition(targetAt);
    return s;
}

} // namespace dh::test

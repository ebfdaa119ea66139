/*
 * Gives gameplay tests small behaviours whose effects can be read back afterwards. A method call
 * or lifecycle hook appends a string to the vector behind calls(), while the plain fields just
 * hold what is put into them. All the classes share that one vector, so a check on its contents
 * also sees entries left by earlier steps unless it is cleared in between.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

// Stand-ins for the level, dinosaur and ad behaviours that the gameplay folder reaches by name.
// They carry the fields and operations it uses and write every call into one log, in order.
namespace dh::standin {

std::vector<std::string>& calls();

class Level3_Script : public Behaviour {
public:
    void AttackBoth() { calls().push_back("Level3_Script.AttackBoth"); }
};

class Lev10_Script : public Behaviour {
public:
    bool can_Attack = false;
    void Attck_first() { calls().push_back("Lev10_Script.Attck_first"); }
    void Attck_first2() { calls().push_back("Lev10_Script.Attck_first2"); }
};

class Lev11_Script : public Behaviour {
public:
    void Go_Dinos() { calls().push_back("Lev11_Script.Go_Dinos"); }
};

class Lev_14_script : public Behaviour {
public:
    Ref<SceneObject> Dino3;
};

class Lev_15_Script : public Behaviour {
public:
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
};

class Lev_16script : public Behaviour {
public:
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    Ref<SceneObject> Ref_pos;
    bool Second_Type = false;
};

class Lev_20script : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Dinos_;
    bool attack = false;
};

class Attack_Default : public Behaviour {
public:
    Ref<SceneObject> Gob_player;
    // Logged from the activation hook with the object's name, so an object named Rex gives
    // "Attack_Default.on:Rex".
    void onActivate() override { calls().push_back("Attack_Default.on:" + object()->name); }
};

class Default_script : public Behaviour {
public:
    Ref<SceneObject> HealthBar_;
    std::int32_t Health_ = 2;
};

class MoveScriptDino : public Behaviour {};

class DestroyDino : public Behaviour {
public:
    void onStart() override { calls().push_back("DestroyDino:" + object()->name); }
};

class AdsScript : public Behaviour {
public:
    bool CoinsEnabled = false;
    void ShowRewardBasedVideo() {
        // The flag is read at the moment of the call, so CoinsEnabled must be set before it: true
        // logs the suffix "coins", false logs "none".
        calls().push_back(std::string("AdsScript.ShowRewardBasedVideo:") + (CoinsEnabled ? "coins" : "none"));
    }
};

} // namespace dh::standin

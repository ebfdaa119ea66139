#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 10 (desert, place 9): three dinosaurs, a walk, three more; the guns' first shots turn
// the first dinosaur and the last three into chargers.
class Lev10_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    bool a = false;
    bool b = false;
    bool c = false;
    bool can_Attack = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Wakes the last three.
    void On_Remain();
    // A fresh charge for Dino1, once: later calls keep the one attached.
    void Attck_first();
    // Fresh, slower charges for the last three.
    void Attck_first2();
    void Speed();

private:
    LevelFrame frame_{*this};
    Ref<Component> charge_; // the charge Attck_first attached
};

} // namespace dh

#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 3 (desert, place 2): two dinosaurs that charge once the player shoots; the behaviour
// switches itself off when both are gone.
class Level3_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Called by a gun's first shot: both dinosaurs charge.
    void AttackBoth();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 11 (grass, place 10, X-ray): three dinosaurs; a gun's first shot sets two of them charging.
class Lev11_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    std::int32_t Number_Of_Dinos = 0;
    bool a = false;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Called by a gun's first shot: Dino2 and Dino3 charge.
    void Go_Dinos();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

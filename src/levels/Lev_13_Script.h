#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 13 (snow, place 12): two dinosaurs, then four at once.
class Lev_13_Script : public Behaviour {
public:
    bool a = false;
    bool c = false;
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

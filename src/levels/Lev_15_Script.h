#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 15 (grass, place 14): three dinosaurs, a 24-second guided walk, three more.
class Lev_15_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    bool a = false;
    bool b = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    void OnRest();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 17 (grass, place 16): two dinosaurs, then two more at once and three late ones 30, 40 and
// 50 seconds later.
class Lev_17script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    Ref<SceneObject> Dino7;
    bool a = false;
    bool b = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    void dinosaur3();
    void dinosaur4();
    void dinosaur5();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

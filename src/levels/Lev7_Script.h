#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 7 (desert, place 6): two dinosaurs, an 8-second pause, then a chain of three.
class Lev7_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    bool a = false;
    bool b = false;
    bool c = false;
    bool Once = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Wakes the first of the chain.
    void Wait();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 6 (grass, place 5): two dinosaurs, a 20-second walk on the player's own heading, then two more.
class Lev6_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    bool once = false;
    bool a1 = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Wakes the second wave.
    void Stop_();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

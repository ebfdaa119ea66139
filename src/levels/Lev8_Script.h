#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 8 (grass, place 7): two dinosaurs one after the other, a walk, then three at once.
class Lev8_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    bool a = false;
    bool b = false;
    bool e = false;
    std::int32_t Number_Of_Dinos = 0;
    Ref<SceneObject> _Asset1;
    Ref<SceneObject> _Asset2;
    Ref<SceneObject> _Asset3;
    Ref<SceneObject> _Asset4;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // Wakes the last three.
    void Next_dinos();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

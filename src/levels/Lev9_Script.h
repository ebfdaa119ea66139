#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 9 (grass, place 6): a chain of six targets; when the last is gone the level kills its
// dinosaur.
class Lev9_Script : public Behaviour {
public:
    Ref<SceneObject> Aim1;
    Ref<SceneObject> Aim2;
    Ref<SceneObject> Aim3;
    Ref<SceneObject> Aim4;
    Ref<SceneObject> Aim5;
    Ref<SceneObject> Aim6;
    bool _Aim1 = false;
    bool _Aim2 = false;
    bool _Aim3 = false;
    bool _Aim4 = false;
    bool _Aim5 = false;
    bool Once = false;
    std::int32_t Number_Of_Dinos = 0;
    Ref<SceneObject> Dinosaur;

    void onStart() override;
    void onFrame() override;
    void Reload();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

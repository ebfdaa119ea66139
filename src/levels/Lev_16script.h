#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 16 (grass, place 15): as level 15; a gun's first shot points the second wave's charges at
// new targets when Second_Type is set.
class Lev_16script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    Ref<SceneObject> Ref_pos;
    bool Second_Type = false;
    bool a = false;
    bool b = false;
    bool c = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    void Rest_();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

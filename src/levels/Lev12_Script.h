#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 12 (grass, place 11): four dinosaurs; a guided walk during which two more wake; the last
// one when the look controls come back.
class Lev12_Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    Ref<SceneObject> Dino3;
    Ref<SceneObject> Dino4;
    Ref<SceneObject> Dino5;
    Ref<SceneObject> Dino6;
    Ref<SceneObject> Dino7;
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    bool a = false;
    bool b = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    void OnCam_scripts();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

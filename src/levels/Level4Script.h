#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 4 (snow, place 3, X-ray): two dinosaurs within a 120-second limit.
class Level4Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> Dino2;
    bool Once = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();
    // The time limit: the level-failed sequence starts.
    void Levelfail();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

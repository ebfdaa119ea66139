#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 1 (grass, place 0): one dinosaur; done when it is gone.
class Level1_script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    bool once = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    void Reload();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

#pragma once
#include <cstdint>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 2 (grass, place 1): the first dinosaur is gone at once; the feeding one takes its place.
class Lev2Script : public Behaviour {
public:
    Ref<SceneObject> Dino1;
    Ref<SceneObject> dino2;
    Ref<SceneObject> Asset_;
    std::int32_t Number_Of_Dinos = 0;
    bool a1 = false;
    bool a2 = false;

    void onStart() override;
    void onFrame() override;
    void Reload();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

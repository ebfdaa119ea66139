#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 19 (grass, place 18): six dinosaurs, an 8-second guided walk, four more.
class Lev_19Script : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Dinos; // entries 0 to 9
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    bool a = false;
    bool b = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    std::string validate() const override;
    void Reload();
    void OnRest();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 18 (desert, place 17): three dinosaurs, an 8.5-second guided walk, six more.
class Lev_18_Script : public Behaviour {
public:
    std::vector<Ref<SceneObject>> AllDinos; // entries 0 to 8
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    bool a = false;
    bool b = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    std::string validate() const override;
    void Reload();
    void Attack_Rest();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

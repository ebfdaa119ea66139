#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelFrame.h"
#include "platform/Behaviour.h"

namespace dh {

// Level 20 (desert, place 19): four dinosaurs and a fifth once the second is gone; an 18-second
// guided walk; three more, and the last two when two of those are gone.
class Lev_20script : public Behaviour {
public:
    std::vector<Ref<SceneObject>> Dinos_; // entries 0 to 9
    Ref<SceneObject> Camera1;
    Ref<SceneObject> camera2;
    bool a = false;
    bool b = false;
    bool c = false;
    bool d = false;
    bool attack = false;
    std::int32_t Number_Of_Dinos = 0;

    void onStart() override;
    void onFrame() override;
    std::string validate() const override;
    void Reload();
    void Rest_On();

private:
    LevelFrame frame_{*this};
};

} // namespace dh

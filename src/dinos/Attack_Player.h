#pragma once
#include "platform/Behaviour.h"

namespace dh {

class Default_script;

// Charges the player at a rate the scene sets; within 4 units it hides its bar and fails the level.
class Attack_Player : public Behaviour {
public:
    Ref<SceneObject> Player_;
    float dis = 0;          // distance to the player this frame, after moving
    bool stop = false;      // true: stand still (the trigger test still runs)
    bool a1 = false;        // failure already reported
    float Attack_speed = 0; // charge rate

    void onStart() override;
    void onFrame() override;
    std::string fault() const;

private:
    Ref<Default_script> health_;
};

} // namespace dh

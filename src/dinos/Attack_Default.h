#pragma once
#include "platform/Behaviour.h"

namespace dh {

class Animator;

// Charges the player and fails the level once within 10 units of its target.
class Attack_Default : public Behaviour {
public:
    Ref<SceneObject> Gob_player; // whom it charges; the controller's player unless forthis
    float attackspeed = 0.2f;    // charge rate
    float dis = 0;               // distance to Gob_player this frame, before moving
    bool forthis = false;        // true: keep the scene's Gob_player
    bool a = false;              // failure already reported; also ends the charge

    void onStart() override;
    void onFrame() override;
    std::string fault() const;

private:
    Ref<Animator> animator_;
};

} // namespace dh

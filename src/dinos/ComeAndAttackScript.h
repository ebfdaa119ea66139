#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Walks straight at the player and fails the level once within 5 units of him.
class ComeAndAttackScript : public Behaviour {
public:
    Ref<SceneObject> _Player_;
    float attackSpeed = 0.2f; // units per frame
    bool once = false;        // failure already reported

    void onStart() override;
    void onFrame() override;
    std::string fault() const;
};

} // namespace dh

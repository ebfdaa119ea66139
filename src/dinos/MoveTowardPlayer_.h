#pragma once
#include "platform/Behaviour.h"

namespace dh {

class Animator;

// Walks at the player, 0.2 units a frame, and fails the level while within 3 units of him.
class MoveTowardPlayer_ : public Behaviour {
public:
    Ref<SceneObject> player_;
    bool forthis = false; // true: take the controller's player at start and start walking

    void onStart() override;
    void onFrame() override;

private:
    Ref<Animator> animator_;
};

} // namespace dh

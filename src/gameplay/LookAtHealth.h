#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// Keeps a dinosaur's health bar turned toward the player.
class LookAtHealth : public Behaviour {
public:
    Ref<SceneObject> Target_;

    void onStart() override;
    void onFrame() override;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"

namespace dh {

// The level-failed screen: an interstitial, then the player's coin total kept live.
class Levelfail_ : public Behaviour {
public:
    Ref<SceneObject> TotalReward_;
    Ref<SceneObject> DinoName;
    Ref<SceneObject> Red_ui;
    Ref<SceneObject> p1;
    Ref<SceneObject> p2;
    Ref<SceneObject> p3;

    void onActivate() override;
    void onStart() override;
    void onFrame() override;
};

} // namespace dh

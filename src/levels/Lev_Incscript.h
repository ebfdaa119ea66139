#pragma once
#include "platform/Behaviour.h"

namespace dh {

// The level-complete screen: the book-keeping of a win (analytics, interstitial, unlock, coins,
// statistics) and, after some levels, the request to rate the game.
class Lev_Incscript : public Behaviour {
public:
    Ref<SceneObject> cf;
    Ref<SceneObject> guilayout_;
    Ref<SceneObject> pausebtn;
    Ref<SceneObject> cancas_;
    Ref<SceneObject> Dinoname;
    Ref<SceneObject> RateGameui;
    Ref<SceneObject> Headshot;
    Ref<SceneObject> Heartshot;
    Ref<SceneObject> lungshot;
    Ref<SceneObject> brainshot;
    Ref<SceneObject> p1;
    Ref<SceneObject> p2;
    Ref<SceneObject> p3;
    bool ucanrate = false;
    Ref<SceneObject> Thankyou_text;

    void onActivate() override;
    void RateFun();
    void Rate();
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A background dinosaur of the menu: walks in to `Endpos`, idles until its animation reaches
// "Last", then walks off toward `Gob_player`, wakes `nextDino` and vanishes 9 seconds later.
class MainMenu_Anim : public Behaviour {
public:
    Ref<SceneObject> Endpos;
    Ref<SceneObject> Gob_player;
    Ref<SceneObject> nextDino;
    float dis = 0;
    bool Once = false;
    bool once2 = false;
    Ref<SceneObject> mytrans;
    Vec3 pos{0.0f};
    Vec3 rot{0.0f};

    void onStart() override;
    void onActivate() override;
    void onFrame() override;
    void DisableOwn();
};

} // namespace dh

#pragma once
#include <vector>

#include "platform/Behaviour.h"

namespace dh {

// The level-failed overlay: hides the HUD and the guns, fills up frame by frame and hands over to
// the level-failed screen 2 seconds of game time later.
class LevelEnd : public Behaviour {
public:
    std::vector<Ref<SceneObject>> offall;
    Ref<SceneObject> Level_Fail_;

    void onActivate() override;
    void onFrame() override;
    void LevelFail();
};

} // namespace dh

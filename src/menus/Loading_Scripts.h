#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The loading screen between the menu and a level: an interstitial, one fact, a timed bar that
// pauses once, then "GamePlay".
class Loading_Scripts : public Behaviour {
public:
    Ref<SceneObject> facts_text;
    Ref<SceneObject> Loadbar;
    Ref<SceneObject> LoadbarNumperce;
    std::vector<std::string> Facts;
    bool stop = false;

    void onStart() override;
    void onFrame() override;
    void Stop_();
    void Start_();

    std::string validate() const override;
};

} // namespace dh

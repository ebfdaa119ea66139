#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace dh {

// The start splash's texts give way to the menu promo ad: the ad is drawn by a camera, and every
// canvas draws over what cameras show, so the texts would sit on top of it.
//   {"type": "SplashCover", "Texts": "#canvas"}
class SplashCover : public Behaviour {
public:
    Ref<SceneObject> Texts;

    void onFrame() override;
};

} // namespace dh

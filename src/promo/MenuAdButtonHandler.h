#pragma once
#include "platform/Behaviour.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace dh {

// The menu promo ad's two touch targets: the ad opens the promoted game's page and goes on to the
// menu at once; the close button goes on to the menu after half a second.
class MenuAdButtonHandler : public Behaviour {
public:
    Ref<Camera> MainCamera;
    Ref<SceneObject> MenuAd;
    Ref<SceneObject> CloseButton;
    Ray ray;
    RaycastHit hit;
    Vec3 touchPosition{0.0f};

    void onStart() override;
    void onFrame() override;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// Shows the X-ray helper whenever its object becomes active.
class Check_selGun : public Behaviour {
public:
    Ref<SceneObject> Xrayhelper;

    void onActivate() override;
};

} // namespace dh

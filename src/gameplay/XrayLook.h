#pragma once
#include "platform/Behaviour.h"

namespace dh {

// The X-ray view's look on the scene's light: while the view is on, the lit world and the sky turn
// to `saturation` of their colour, so the glowing organs stand out; the light's colour itself is
// the controller's.
class XrayLook : public Behaviour {
public:
    float saturation = 0.25f;

    void onFrame() override;
};

} // namespace dh

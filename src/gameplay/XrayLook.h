#pragma once
#include "platform/Behaviour.h"

namespace dh {

struct XrayPalette;

// The X-ray view's look on the scene's light: while the view is on, the lit world and the sky turn
// to `saturation` of their colour, so the glowing organs stand out; the light's colour itself is
// the controller's. The organs glow in the player's chosen palette, painted again as the view
// turns on or the choice changes, so a dinosaur that came later and a change of mind both show.
class XrayLook : public Behaviour {
public:
    float saturation = 0.25f;

    void onFrame() override;

private:
    void paintOrgans(const XrayPalette& palette);
    const XrayPalette* painted_ = nullptr;
    bool wasOn_ = false;
};

} // namespace dh

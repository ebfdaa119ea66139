#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A pump gun: after each shot it pumps ("Pump" state and clip) before it is ready again.
class Shotgun : public KitGun {
public:
    Shotgun();

    float pumpDelay = 0.35f; // seconds from the shot to the pump
    std::string pumpClip;    // empty: no sound

    // The pump after a shot; run by invokeLater.
    void pump();

protected:
    void afterShot() override;
};

} // namespace dh

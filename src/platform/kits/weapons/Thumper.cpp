/*
 * Sets the figures of a one-round gun and otherwise relies on KitGun.
 */
#include "platform/kits/weapons/Thumper.h"

namespace dh {

Thumper::Thumper() {
    fireRate = 0.8f;
    magazine = ammo = 1;
    reloadTime = 2.0f;
    zoomFov = 45;
    recoil = 8;
    shotClip = "shot_thumper";
}

DH_REGISTER(Thumper) {
    t.inherits<KitGun>();
}

} // namespace dh

/*
 * Sets the figures of a two-round gun and otherwise relies on KitGun.
 */
#include "platform/kits/weapons/Slugger.h"

namespace dh {

Slugger::Slugger() {
    fireRate = 0.6f;
    magazine = ammo = 2;
    reloadTime = 2.2f;
    zoomFov = 35;
    recoil = 10;
    shotClip = "shot_slugger";
}

DH_REGISTER(Slugger) {
    t.inherits<KitGun>();
}

} // namespace dh

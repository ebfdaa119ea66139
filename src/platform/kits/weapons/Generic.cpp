/*
 * Fills in a rifle's defaults; firing, reloading and the registered fields come from KitGun.
 */
#include "platform/kits/weapons/Generic.h"

namespace dh {

Generic::Generic() {
    fireRate = 5;
    magazine = ammo = 30;
    reloadTime = 1.6f;
    zoomFov = 45;
    recoil = 1;
    shotClip = "shot_generic";
}

DH_REGISTER(Generic) {
    t.inherits<KitGun>();
}

} // namespace dh

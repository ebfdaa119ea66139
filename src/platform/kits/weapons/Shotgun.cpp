/*
 * Sets the gun's figures and follows each shot with a pump that afterShot schedules.
 */
#include "platform/kits/weapons/Shotgun.h"

namespace dh {

Shotgun::Shotgun() {
    fireRate = 1.2f;
    magazine = ammo = 6;
    reloadTime = 2.5f;
    zoomFov = 50;
    recoil = 5;
    shotClip = "shot_shotgun";
}

void Shotgun::afterShot() {
    // Named by string: it has to match the op registered below.
    invokeLater("pump", pumpDelay);
}

void Shotgun::pump() {
    playClip(pumpClip);
    playState("Pump");
}

DH_REGISTER(Shotgun) {
    t.inherits<KitGun>()
        .field("pumpDelay", &Shotgun::pumpDelay)
        .field("pumpClip", &Shotgun::pumpClip)
        .op("pump", &Shotgun::pump);
}

} // namespace dh

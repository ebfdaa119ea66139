/*
 * Leaves aim after an aimed shot and restores it one shot interval later, with rezoom_ carrying
 * that intent to boltDone.
 */
#include "platform/kits/weapons/Sniper.h"

namespace dh {

Sniper::Sniper() {
    fireRate = 0.7f;
    magazine = ammo = 5;
    reloadTime = 2.8f;
    zoomFov = 15;
    recoil = 6;
    shotClip = "shot_sniper";
}

void Sniper::afterShot() {
    if (!aiming) return;
    setAiming(false);
    rezoom_ = true;
    invokeLater("boltDone", static_cast<float>(shotInterval()));
}

void Sniper::boltDone() {
    // A reload or a disabled gun at this moment drops the return to aim.
    if (rezoom_ && !reloading && isActiveAndEnabled()) setAiming(true);
    rezoom_ = false;
}

DH_REGISTER(Sniper) {
    t.inherits<KitGun>().op("boltDone", &Sniper::boltDone);
}

} // namespace dh

/*
 * Gates firing on how long requests have kept coming: readyToFire stamps each request, and
 * spinning() judges from the last stamp whether the earlier spin still counts.
 */
#include "platform/kits/weapons/MiniGun.h"

#include "platform/World.h"

namespace dh {

namespace {
constexpr double spinSlack = 1e-4; // float rounding of the game clock
} // namespace

MiniGun::MiniGun() {
    fireRate = 15;
    magazine = ammo = 100;
    reloadTime = 3.5f;
    zoomFov = 50;
    recoil = 0.4f;
    shotClip = "shot_minigun";
}

bool MiniGun::spinning() const {
    return lastRequest_ >= 0 && world().time() - lastRequest_ <= spinDownTime + spinSlack;
}

bool MiniGun::readyToFire() {
    const double now = world().time();
    // Has to run before lastRequest_ is stamped: otherwise a resting gun would already count as
    // spinning and spinStart_ would never be set.
    if (!spinning()) {
        spinStart_ = now;
        playClip(spinClip);
        playState("SpinUp");
    }
    lastRequest_ = now;
    return now - spinStart_ + spinSlack >= spinUpTime;
}

DH_REGISTER(MiniGun) {
    t.inherits<KitGun>()
        .field("spinUpTime", &MiniGun::spinUpTime)
        .field("spinDownTime", &MiniGun::spinDownTime)
        .field("spinClip", &MiniGun::spinClip);
}

} // namespace dh

/*
 * Runs a gun's cycle of firing, reloading and zooming on the game clock. Input or the registered
 * ops reach fire(), which checks reload, ammo, the kind's hook and the cadence before it spends a
 * round and sets off flash, sound, recoil and listeners. An empty magazine leads into reload(),
 * whose delayed reloadDone() moves rounds over from the reserve.
 */
#include "platform/kits/weapons/KitGun.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/controls/TouchControls.h"
#include "platform/kits/weapons/GunShotListener.h"
#include "platform/render/Camera.h"

namespace dh {

namespace {
// Delayed calls land on the cadence up to float rounding of the game clock; a shot due within this
// many seconds counts as due, so a driver calling every 1/fireRate seconds is never turned away.
constexpr double cadenceSlack = 1e-4;
} // namespace

double KitGun::shotInterval() const {
    return fireRate > 0 ? 1.0 / fireRate : 0.0;
}

bool KitGun::canShoot() const {
    return !reloading && ammo > 0 && world().time() + cadenceSlack >= nextShotTime_;
}

void KitGun::fire() {
    if (reloading) return;
    if (ammo <= 0) {
        reload();
        return;
    }
    // The hook is asked before the cadence check, so it runs even on requests that the fire rate
    // then turns away.
    if (!readyToFire() || world().time() + cadenceSlack < nextShotTime_) return;
    // Counted from now, not from the previous due time, so a late shot is not made up for: at 5
    // shots per second, one fired at 2.0 makes the next due at 2.2.
    nextShotTime_ = world().time() + shotInterval();
    --ammo;
    ++shotsFired_;

    if (SceneObject* flash = muzzleFlash.get()) {
        flash->setActive(true);
        // The previous shot's pending flashOff would otherwise cut this flash short when shots
        // come faster than flashTime.
        cancelInvokes("flashOff");
        invokeLater("flashOff", flashTime);
    }
    playClip(shotClip);
    if (recoil != 0) world().sendMessageUpwards(object(), "dorecoil", recoil);
    playState("Fire");

    // Listeners may add components to the gun; take the list as it is now.
    std::vector<GunShotListener*> listeners;
    for (const auto& c : object()->components())
        if (auto* l = dynamic_cast<GunShotListener*>(c.get())) listeners.push_back(l);
    for (GunShotListener* l : listeners)
        l->onGunShot();

    afterShot();
    if (ammo <= 0) reload();
}

void KitGun::reload() {
    if (reloading || ammo >= magazine || reserve == 0) return;
    reloading = true;
    setAiming(false);
    playClip(reloadClip);
    playState("Reload");
    invokeLater("reloadDone", reloadTime);
}

void KitGun::reloadDone() {
    // A call with no reload under way, for example through the op, must not add rounds.
    if (!reloading) return;
    reloading = false;
    // With magazine 30, ammo 12 and reserve 10, need is 18 and is cut to 10, leaving ammo 22 and
    // reserve 0. A negative reserve skips the cut and stays as it is.
    std::int32_t need = std::max(0, magazine - ammo);
    if (reserve >= 0) {
        need = std::min(need, reserve);
        reserve -= need;
    }
    ammo += need;
}

void KitGun::flashOff() {
    if (SceneObject* flash = muzzleFlash.get()) flash->setActive(false);
}

void KitGun::setAiming(bool on) {
    aiming = on;
    applyZoom();
}

void KitGun::applyZoom() {
    Camera* camera = object()->getInParent<Camera>();
    if (!camera) return;
    if (aiming) {
        // Saved only on the first zoom; a repeated setAiming(true) would otherwise store zoomFov
        // as the normal view.
        if (normalFov_ < 0) normalFov_ = camera->fov;
        camera->fov = zoomFov;
    } else if (normalFov_ >= 0) {
        camera->fov = normalFov_;
        normalFov_ = -1;
    }
}

void KitGun::onCreate() {
    ammo = std::clamp(ammo, 0, std::max(0, magazine));
    if (SceneObject* flash = muzzleFlash.get()) flash->setActive(false);
}

void KitGun::onFrame() {
    // A paused game does not shoot.
    if (world().clockScale() == 0) return;
    const Input& in = world().input();
    if (in.pressed(TouchControls::Reload)) reload();
    if (in.pressed(TouchControls::Aim)) setAiming(!aiming);
    if (TouchControls::firing(in)) fire();
}

void KitGun::onDeactivate() {
    // A gun switched off while zoomed would otherwise leave the camera at zoomFov.
    if (aiming) setAiming(false);
}

std::string KitGun::validate() const {
    // The negated comparison also refuses NaN, which a plain fireRate <= 0 would let through.
    if (!(fireRate > 0)) return "fireRate: must be above 0 shots per second";
    if (magazine < 1) return "magazine: must hold at least 1 round";
    if (!(reloadTime >= 0)) return "reloadTime: must not be negative";
    if (!(flashTime >= 0)) return "flashTime: must not be negative";
    return {};
}

void KitGun::playClip(const std::string& clip) {
    if (clip.empty()) return;
    if (AudioSource* source = object()->get<AudioSource>()) source->playOneShot(clip);
}

void KitGun::playState(const std::string& state) {
    // The animator may sit on the gun's model below the gun object.
    Animator* animator = object()->getInChildren<Animator>();
    if (animator && animator->hasState(state)) animator->play(state);
}

DH_REGISTER(KitGun) {
    t.field("fireRate", &KitGun::fireRate)
        .field("magazine", &KitGun::magazine)
        .field("ammo", &KitGun::ammo)
        .field("reserve", &KitGun::reserve)
        .field("reloadTime", &KitGun::reloadTime)
        .field("zoomFov", &KitGun::zoomFov)
        .field("recoil", &KitGun::recoil)
        .field("shotClip", &KitGun::shotClip)
        .field("reloadClip", &KitGun::reloadClip)
        .field("muzzleFlash", &KitGun::muzzleFlash)
        .field("flashTime", &KitGun::flashTime)
        .field("reloading", &KitGun::reloading)
        .field("aiming", &KitGun::aiming)
        .op("fire", &KitGun::fire)
        .op("reload", &KitGun::reload)
        .op("reloadDone", &KitGun::reloadDone)
        .op("flashOff", &KitGun::flashOff);
}

} // namespace dh

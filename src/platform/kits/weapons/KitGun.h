#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace dh {

// A first-person gun: fires at its own rate from a magazine, reloads from a reserve, flashes,
// sounds, kicks the camera and plays its animator's "Fire" / "Reload" states when it has them.
// Each real shot calls every GunShotListener on the same object once. Per frame it fires while the
// fire button is held or the fire axis is pulled, reloads on "Reload" and toggles the zoom of the
// camera above it on "Aim"; a paused game (clock scale 0) reads none of these. The six kinds (Generic,
// Shotgun, Sniper, Thumper, MiniGun, Slugger) derive from it.
class KitGun : public Behaviour {
public:
    float fireRate = 5;         // shots per second
    std::int32_t magazine = 30; // rounds a full magazine holds
    std::int32_t ammo = 30;     // rounds in the magazine now
    std::int32_t reserve = -1;  // rounds left to reload from; below 0 never runs out
    float reloadTime = 1.5f;    // game seconds from reload start to a full magazine
    float zoomFov = 40;         // camera field of view while aiming
    float recoil = 1;           // degrees of camera kick per shot ("dorecoil")
    std::string shotClip = "shot_generic";
    std::string reloadClip = "reload";
    Ref<SceneObject> muzzleFlash; // shown for flashTime after each shot
    float flashTime = 0.05f;
    bool reloading = false; // a reload is under way
    bool aiming = false;    // zoomed in

    // One shot when the gun can shoot (rate elapsed on game time, a round in the magazine, not
    // reloading); an empty magazine starts a reload instead.
    void fire();
    // Starts a reload unless one runs, the magazine is full or the reserve is empty.
    void reload();
    // Ends a reload: fills the magazine. Run by invokeLater after reloadTime.
    void reloadDone();
    // Hides the muzzle flash. Run by invokeLater after flashTime.
    void flashOff();
    // Zooms in or out.
    void setAiming(bool on);

    // Whether fire() would shoot now.
    bool canShoot() const;
    // Real shots fired so far.
    std::int32_t shotsFired() const { return shotsFired_; }

    void onCreate() override;
    void onFrame() override;
    void onDeactivate() override;
    std::string validate() const override;

protected:
    // Kind-specific hooks.
    // Asked on every fire request that has a round and no reload; false holds the shot (a
    // minigun spinning up).
    virtual bool readyToFire() { return true; }
    // After each real shot (a pump, a bolt).
    virtual void afterShot() {}
    // Seconds between two shots.
    virtual double shotInterval() const;

    // Plays a clip once on the gun's audio source; plays an animator state when the gun has it.
    void playClip(const std::string& clip);
    void playState(const std::string& state);

private:
    void applyZoom();

    double nextShotTime_ = 0;
    std::int32_t shotsFired_ = 0;
    float normalFov_ = -1; // the camera's field of view before zooming; below 0 when unknown
};

} // namespace dh

/*
 * Steps the weapon kit's guns through a small world and checks shots, ammunition, sounds, animator
 * states and zoom. The rig puts a camera with its look behaviour above a gun object; arming it
 * adds one gun kind and a counter for shot callbacks. Most tests mix direct calls such as fire()
 * with stepped frames, so elapsed time is a frame count. The last test goes by type name and
 * registered operation instead of the templates.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/weapons/CameraRotation.h"
#include "platform/kits/weapons/Generic.h"
#include "platform/kits/weapons/GunShotListener.h"
#include "platform/kits/weapons/MiniGun.h"
#include "platform/kits/weapons/Shotgun.h"
#include "platform/kits/weapons/Sniper.h"
#include "platform/render/Camera.h"

namespace dh {
namespace {

constexpr float dt = 1.0f / 60;

// Stands in for the game's shot component: counts the calls it gets.
class CountingShot : public Component, public GunShotListener {
public:
    int shots = 0;
    void onGunShot() override { ++shots; }
};

// A camera with its look behaviour, and a gun under it with a shot component.
struct GunRig {
    // Initialisers run in declaration order, so the world must stay first and a parent must stand
    // above its children.
    World w;
    SceneObject* camera = w.createObject("Camera");
    Camera* lens = camera->add<Camera>();
    CameraRotation* look = camera->add<CameraRotation>();
    SceneObject* gunObject = w.createObject("Gun", camera);
    SceneObject* flash = w.createObject("Flash", gunObject);
    CountingShot* shot = nullptr;

    // Sets the flash before onCreate runs, since a test expects it dark before the first frame.
    // The counter joins afterwards, so a gun that looked for listeners only in onCreate would miss
    // it.
    template <class G> G* arm() {
        G* gun = gunObject->add<G>();
        gun->muzzleFlash = flash;
        gun->onCreate();
        shot = gunObject->add<CountingShot>();
        return gun;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            w.step(dt);
    }
    // Runs one frame with a button pressed in it.
    void pressFrame(std::string_view button) {
        // The press goes between beginFrame and runFrame so that it belongs to the frame about to
        // run.
        w.beginFrame(dt);
        w.input().press(button);
        w.runFrame();
    }
};

TEST(KitGun, ShootsAtItsRateOnGameTime) {
    GunRig rig;
    auto* gun = rig.arm<Generic>();
    gun->fireRate = 5; // one shot per 0.2 s = 12 frames
    rig.frames(1);
    gun->fire();
    gun->fire(); // same instant: held back
    EXPECT_EQ(rig.shot->shots, 1);
    rig.frames(11);
    gun->fire();
    EXPECT_EQ(rig.shot->shots, 1) << "0.183 s after the last shot";
    rig.frames(1);
    gun->fire();
    EXPECT_EQ(rig.shot->shots, 2) << "0.2 s after the last shot";

    // Thirty frames are 0.5 s at normal speed, well over the 0.2 s interval, so a gun timing
    // itself by unscaled time would shoot here.
    rig.w.setClockScale(0);
    rig.frames(30);
    gun->fire();
    EXPECT_EQ(rig.shot->shots, 2) << "paused: game time stands still";
}

TEST(KitGun, EachRealShotCallsTheShotComponentOnceAndUsesARound) {
    GunRig rig;
    auto* gun = rig.arm<Generic>();
    gun->magazine = gun->ammo = 3;
    // At 60 shots a second the interval is one frame and requests come two frames apart, so only
    // the three rounds limit the count. The loop lasts 20 frames, a third of a second, and the
    // default reload must outlast it for the ammo to stay 0.
    gun->fireRate = 60;
    for (int i = 0; i < 10; ++i) {
        gun->fire();
        rig.frames(2);
    }
    EXPECT_EQ(gun->shotsFired(), 3);
    EXPECT_EQ(rig.shot->shots, 3);
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_TRUE(gun->reloading) << "an empty magazine starts a reload";
}

TEST(KitGun, ReloadRefillsFromTheReserveAfterReloadTime) {
    // The first three numbers go in, the next two are expected after the reload. With {5, 2, 10}
    // three rounds are lacking, so the reserve falls from 10 to 7; a reserve of -1 stays -1.
    struct Case {
        int magazine, ammo, reserve;
        int ammoAfter, reserveAfter;
        bool starts;
    } cases[] = {
        {5, 0, -1, 5, -1, true}, // endless reserve
        {5, 2, 10, 5, 7, true},
        {5, 0, 3, 3, 0, true},   // not enough for a full magazine
        {5, 1, 0, 1, 0, false},  // nothing to reload from
        {5, 5, 10, 5, 10, false} // already full
    };
    for (const Case& c : cases) {
        GunRig rig;
        auto* gun = rig.arm<Generic>();
        gun->magazine = c.magazine;
        gun->ammo = c.ammo;
        gun->reserve = c.reserve;
        gun->reloadTime = 1.0f;
        gun->reload();
        EXPECT_EQ(gun->reloading, c.starts) << c.magazine << "/" << c.ammo << "/" << c.reserve;
        rig.frames(54); // 0.9 s
        EXPECT_EQ(gun->ammo, c.ammo) << "still reloading";
        // Now 61 frames, 1.017 s, have passed: one frame beyond reloadTime, which leaves room for
        // rounding.
        rig.frames(7);
        EXPECT_EQ(gun->ammo, c.ammoAfter);
        EXPECT_EQ(gun->reserve, c.reserveAfter);
        EXPECT_FALSE(gun->reloading);
    }
}

TEST(KitGun, FiresByItselfWhileTheFireInputIsOn) {
    struct Case {
        const char* what;
        bool buttonHeld;
        float axis;
        bool fires;
    } cases[] = {
        {"button z held", true, 0, true},
        {"Fire1 above 0.1", false, 0.5f, true},
        {"Fire1 at 0.1", false, 0.1f, false},
        {"nothing", false, 0, false},
    };
    for (const Case& c : cases) {
        GunRig rig;
        auto* gun = rig.arm<Generic>();
        gun->fireRate = 5;
        rig.w.input().setHeld("z", c.buttonHeld);
        rig.w.input().setAxis("Fire1", c.axis);
        rig.frames(60); // one second: shots at 0, 0.2, ... 0.8 of it
        EXPECT_EQ(rig.shot->shots, c.fires ? 5 : 0) << c.what;
    }
}

TEST(KitGun, ReloadButtonReloadsAndAimButtonTogglesTheZoom) {
    GunRig rig;
    auto* gun = rig.arm<Generic>();
    rig.lens->fov = 60;
    gun->zoomFov = 30;
    rig.frames(1);
    rig.pressFrame("Aim");
    EXPECT_TRUE(gun->aiming);
    EXPECT_FLOAT_EQ(rig.lens->fov, 30);
    rig.frames(3);
    EXPECT_FLOAT_EQ(rig.lens->fov, 30) << "the zoom stays until Aim is pressed again";
    rig.pressFrame("Aim");
    EXPECT_FLOAT_EQ(rig.lens->fov, 60);

    // A full magazine starts no reload, so the count is lowered first.
    gun->ammo = 3;
    rig.pressFrame("Reload");
    EXPECT_TRUE(gun->reloading);
}

TEST(KitGun, ShotFlashesTheMuzzleAndKicksTheCameraUp) {
    GunRig rig;
    auto* gun = rig.arm<Generic>();
    gun->recoil = 4;
    // 0.05 s is three frames; the flash is checked again after five.
    gun->flashTime = 0.05f;
    EXPECT_FALSE(rig.flash->activeSelf());
    rig.frames(1);
    gun->fire();
    EXPECT_TRUE(rig.flash->activeSelf());
    EXPECT_FLOAT_EQ(rig.look->kick, 4);
    rig.frames(1);
    const float kicked = rig.camera->localEulerAngles().x;
    EXPECT_GT(kicked, 180) << "Euler x below zero (wrapped) looks up";
    rig.frames(4);
    EXPECT_FALSE(rig.flash->activeSelf());
    rig.frames(120);
    EXPECT_NEAR(rig.look->kick, 0, 0.01f) << "the kick wears off";
}

// Collects clip names in the order of the world's event list. Reading does not clear that list, so
// a later call returns the earlier sounds too.
std::vector<std::string> soundsPlayed(const World& w) {
    std::vector<std::string> out;
    for (const auto& e : w.events())
        if (e.value("kind", "") == "sound") out.push_back(e.value("clip", ""));
    return out;
}

TEST(KitGun, ShotAndReloadPlayTheirSoundsAndAnimatorStates) {
    GunRig rig;
    rig.gunObject->add<AudioSource>();
    auto* animator = rig.gunObject->add<Animator>();
    animator->states = {{"Idle", 1, true, "", ""},
                        {"Fire", 0.2f, false, "Idle", ""},
                        {"Reload", 1, false, "Idle", ""},
                        {"Pump", 0.3f, false, "Idle", ""}};
    auto* gun = rig.arm<Shotgun>();
    // One round makes a single shot empty the magazine, so fire() also starts the reload, and
    // Reload replaces Fire within the same call.
    gun->magazine = gun->ammo = 1;
    gun->pumpClip = "reload";
    rig.frames(1);
    gun->fire();
    EXPECT_EQ(animator->currentStateName(), "Reload") << "Fire, then the empty magazine's reload";
    EXPECT_EQ(soundsPlayed(rig.w), (std::vector<std::string>{"shot_shotgun", "reload"}));
    // The cast cuts the fraction and the two extra frames make up for it: 0.51 s would be 30.6
    // frames, cut to 30, then 32.
    rig.frames(static_cast<int>(gun->pumpDelay / dt) + 2);
    EXPECT_EQ(animator->currentStateName(), "Pump");
    EXPECT_EQ(soundsPlayed(rig.w).size(), 3u);
}

TEST(MiniGun, SpinsUpBeforeItsFirstShot) {
    GunRig rig;
    auto* gun = rig.arm<MiniGun>();
    // Requests come 24 frames, 0.4 s, apart: longer than the 0.3 s spin-up, so the second one
    // finds the gun ready, and shorter than the 0.6 s spin-down.
    gun->spinUpTime = 0.3f;
    gun->spinDownTime = 0.6f;
    rig.frames(1);
    // Fire requests every 0.4 s, as a delayed-call driver makes them.
    int shotsAt[4];
    for (int& s : shotsAt) {
        gun->fire();
        s = rig.shot->shots;
        rig.frames(24);
    }
    EXPECT_EQ(shotsAt[0], 0) << "spinning up";
    EXPECT_EQ(shotsAt[1], 1);
    EXPECT_EQ(shotsAt[3], 3);
    // With the loop's last 24 frames this makes 84, or 1.4 s, since the last request.
    rig.frames(60);
    gun->fire();
    EXPECT_EQ(rig.shot->shots, 3) << "spun down after a second without requests";
}

TEST(Sniper, ScopeDropsWhileTheBoltCycles) {
    GunRig rig;
    auto* gun = rig.arm<Sniper>();
    rig.lens->fov = 60;
    // One shot a second makes the bolt cycle 60 frames, so after 61 the scope is back without
    // another setAiming().
    gun->fireRate = 1;
    rig.frames(1);
    gun->setAiming(true);
    gun->fire();
    EXPECT_FALSE(gun->aiming);
    EXPECT_FLOAT_EQ(rig.lens->fov, 60);
    rig.frames(61);
    EXPECT_TRUE(gun->aiming);
    EXPECT_FLOAT_EQ(rig.lens->fov, gun->zoomFov);
}

TEST(KitGun, SixKindsAreRegisteredAsGunsWithFireAndReload) {
    for (const char* kind : {"Generic", "Shotgun", "Sniper", "Thumper", "MiniGun", "Slugger"}) {
        const TypeInfo* type = Registry::instance().find(kind);
        ASSERT_NE(type, nullptr) << kind;
        EXPECT_NE(type->op("fire"), nullptr) << kind;
        EXPECT_NE(type->op("reload"), nullptr) << kind;
        EXPECT_NE(type->field("magazine"), nullptr) << kind;

        GunRig rig;
        Component* c = rig.gunObject->addByTypeName(kind);
        auto* gun = dynamic_cast<KitGun*>(c);
        ASSERT_NE(gun, nullptr) << kind;
        EXPECT_TRUE(gun->validate().empty()) << kind << ": " << gun->validate();
        EXPECT_EQ(gun->ammo, gun->magazine) << kind << " starts loaded";
        rig.shot = rig.gunObject->add<CountingShot>();
        rig.frames(1);
        EXPECT_TRUE(World::call(*gun, "fire"));
        rig.frames(30); // a minigun's first request only spins it up
        World::call(*gun, "fire");
        // Half a second may allow a fast gun a second shot and not a slow one, hence a lower
        // bound.
        EXPECT_GE(rig.shot->shots, 1) << kind << " shoots through its fire operation";
    }
}

} // namespace
} // namespace dh

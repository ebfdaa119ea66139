/*
 * Checks the rhythm and the choice of gun of Test_UiShoot, which fires a kit gun on its own object
 * while that object is active. Each test builds a Gun, which starts switched off, sets any flags,
 * activates it and then steps the world in tenths of a second. Results are read from the shot
 * counters of the kit guns, one per kind, so a shot from the wrong kind shows up as well as a
 * missing one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GunCatalogue.h"
#include "gameplay/Test_UiShoot.h"
#include "platform/World.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/kits/weapons/MiniGun.h"

namespace dh {
namespace {

// Four of these frames make up the 0.4 s between shots, so the tests can stop one frame short of a
// shot.
constexpr float dt = 0.1f;
constexpr GunKind kKinds[] = {GunKind::Generic, GunKind::Shotgun, GunKind::Sniper,
                              GunKind::Thumper, GunKind::MiniGun, GunKind::Slugger};

// A gun object that carries one kit gun of every kind, so a test sees which kind a driver fires.
struct Gun {
    // Must stay the first member: the initialisers of player and gun below already use it, and
    // members are built in the order they are declared.
    World w;
    SceneObject* player = w.createObject("Player");
    SceneObject* gun = w.createObject("Gun", player);
    Test_UiShoot* driver = nullptr;

    Gun() {
        // Off while it is assembled, so a test can still set the driver's flags and the first
        // activation marks time zero.
        gun->setActive(false);
        for (GunKind kind : kKinds) {
            auto* k = static_cast<KitGun*>(gun->addByTypeName(gunKindName(kind)));
            // Rate and ammunition are set high so that the driver's rhythm decides the counts, not
            // the limits of the gun.
            k->fireRate = 100;
            k->magazine = k->ammo = 1000;
        }
        driver = gun->add<Test_UiShoot>();
    }
    KitGun& kit(GunKind kind) const { return *static_cast<KitGun*>(gun->getByTypeName(gunKindName(kind))); }
    int shots(GunKind kind) const { return kit(kind).shotsFired(); }
    int allShots() const {
        int n = 0;
        for (GunKind kind : kKinds)
            n += shots(kind);
        return n;
    }
    // Runs frames for `seconds` of game time.
    void run(float seconds) {
        // The half rounds to the nearest frame; without it a quotient just under a whole number
        // would lose a frame in the cast.
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
            w.step(dt);
    }
};

// Three frames fire nothing and the fourth fires; eight more frames bring two more shots, three in
// all.
TEST(AutoFire, FiresEveryFourTenthsOfASecondAfterActivation) {
    Gun g;
    g.gun->setActive(true);
    g.run(0.3f);
    EXPECT_EQ(g.allShots(), 0);
    g.run(0.1f);
    EXPECT_EQ(g.shots(GunKind::Generic), 1);
    g.run(0.8f);
    EXPECT_EQ(g.shots(GunKind::Generic), 3);
}

TEST(AutoFire, DeactivationBeforeTheFirstShotCancelsIt) {
    Gun g;
    g.gun->setActive(true);
    g.run(0.3f);
    g.gun->setActive(false);
    g.run(2.0f);
    EXPECT_EQ(g.allShots(), 0);
}

// The 0.3 s before the switch must not count: 0.6 s of active time pass without a shot, and the
// first comes 0.4 s after the second activation.
TEST(AutoFire, ReactivationRestartsTheRhythm) {
    Gun g;
    g.gun->setActive(true);
    g.run(0.3f);
    g.gun->setActive(false);
    g.gun->setActive(true);
    g.run(0.3f);
    EXPECT_EQ(g.allShots(), 0);
    g.run(0.1f);
    EXPECT_EQ(g.allShots(), 1);
}

// The 2 s spent paused are not saved up: after the clock resumes, one shot comes in 0.4 s, not a
// burst.
TEST(AutoFire, APausedClockFiresNothing) {
    Gun g;
    g.gun->setActive(true);
    g.w.setClockScale(0);
    g.run(2.0f);
    EXPECT_EQ(g.allShots(), 0);
    g.w.setClockScale(1);
    g.run(0.4f);
    EXPECT_EQ(g.allShots(), 1);
}

TEST(AutoFire, StopsWhenThePlayerIsOff) {
    Gun g;
    g.gun->setActive(true);
    g.run(0.4f);
    // Only the parent is switched; the gun's own flag stays on, so it goes off and comes back with
    // the player.
    g.player->setActive(false);
    g.run(0.4f);
    g.player->setActive(true);
    g.run(0.8f);
    // The gun came back with its player, so the driver started over: two more shots.
    EXPECT_EQ(g.allShots(), 3);
}

// The flags stand in the order of priority that the last two rows test: sniper wins over slugger,
// and shotgun wins when all are set.
struct FlagCase {
    const char* name;
    bool shotgun, sniper, thumper, minigun, slugger;
    GunKind fired;
};

class AutoFireFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(AutoFireFlags, TheFirstSetFlagPicksTheKind) {
    const FlagCase& c = GetParam();
    Gun g;
    g.driver->Shotgun2 = c.shotgun;
    g.driver->Sniper_ = c.sniper;
    g.driver->Thumper_ = c.thumper;
    g.driver->MiniGun_ = c.minigun;
    g.driver->Slugger_ = c.slugger;
    static_cast<MiniGun&>(g.kit(GunKind::MiniGun)).spinUpTime = 0; // shoots on its first request
    g.gun->setActive(true);
    g.run(0.4f);
    // Goes through all kinds, so a second gun firing along with the chosen one fails the test too.
    for (GunKind kind : kKinds)
        EXPECT_EQ(g.shots(kind), kind == c.fired ? 1 : 0) << gunKindName(kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AutoFireFlags,
    ::testing::Values(FlagCase{"none", false, false, false, false, false, GunKind::Generic},
                      FlagCase{"shotgun", true, false, false, false, false, GunKind::Shotgun},
                      FlagCase{"sniper", false, true, false, false, false, GunKind::Sniper},
                      FlagCase{"thumper", false, false, true, false, false, GunKind::Thumper},
                      FlagCase{"minigun", false, false, false, true, false, GunKind::MiniGun},
                      FlagCase{"slugger", false, false, false, false, true, GunKind::Slugger},
                      FlagCase{"sniper_and_slugger", false, true, false, false, true, GunKind::Sniper},
                      FlagCase{"all", true, true, true, true, true, GunKind::Shotgun}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dh

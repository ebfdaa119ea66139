/*
 * Checks how the stored selection and ownership flags turn into the controller's loadout, how
 * cycling moves through that loadout, and which gun a reload reaches. The loadout tests write the
 * store first and then call startHunt, because the controller reads it as the hunt starts. The
 * reload tests skip that start and switch the guns on by hand, so the loadout plays no part in
 * them. Two numberings meet here: gun indices start at 1, while positions in the fixture's gun
 * list start at 0.
 */
#include <gtest/gtest.h>

#include "HuntFixture.h"
#include "platform/kits/weapons/MiniGun.h"

namespace dh::test {
namespace {

struct LoadoutCase {
    const char* name;
    int selGun;
    std::vector<int> owned;    // written 1
    std::vector<int> ownedAs2; // written 2: owned for the shop, not for the loadout
    std::vector<int> expected;
    int slot; // gun index in the selector's first slot; 0: the scene's value stays
};

class Loadout : public ::testing::TestWithParam<LoadoutCase> {};

TEST_P(Loadout, PutsTheSelectedOwnedGunFirst) {
    const LoadoutCase& c = GetParam();
    Hunt h;
    h.prefs("SelGun", c.selGun);
    for (int g : c.owned)
        h.own({g});
    for (int g : c.ownedAs2)
        h.own({g}, 2);
    h.startHunt();
    EXPECT_EQ(h.loadout(), c.expected);
    // Gun index 6 sits at h.guns[5]. A slot of 0 means that the selector must still hold the
    // object the scene gave it, so an unusable selection may not overwrite it.
    EXPECT_EQ(h.selector->slot(0), c.slot ? h.guns[static_cast<std::size_t>(c.slot - 1)] : h.sceneSlot);
    // The first gun of the loadout is the only one shown; an empty loadout shows none.
    for (std::size_t i = 0; i < h.guns.size(); ++i)
        EXPECT_EQ(h.guns[i]->activeSelf(), !c.expected.empty() && static_cast<int>(i) + 1 == c.expected[0])
            << i;
}

// An owned selection moves to the front and the rest stay in ascending order: 6 out of {1, 6, 9}
// gives {6, 1, 9}. With no usable selection the plain ascending list stands, so {14, 3, 1} gives
// {1, 3, 14}.
INSTANTIATE_TEST_SUITE_P(Store, Loadout,
                         ::testing::Values(LoadoutCase{"selectedOwned", 6, {1, 6, 9}, {}, {6, 1, 9}, 6},
                                           LoadoutCase{"selectedNotOwned", 6, {1, 9}, {}, {1, 9}, 0},
                                           LoadoutCase{"selectedOwnedAs2", 6, {1, 9}, {6}, {1, 9}, 0},
                                           LoadoutCase{"noneSelected", 0, {14, 3, 1}, {}, {1, 3, 14}, 0},
                                           LoadoutCase{"selectionOutOfRange", 15, {2, 1}, {}, {1, 2}, 0},
                                           LoadoutCase{"selectionNegative", -4, {7}, {}, {7}, 0},
                                           LoadoutCase{"lastGunSelected", 14, {1, 14}, {}, {14, 1}, 14},
                                           LoadoutCase{"nothingOwned", 1, {}, {1, 5}, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loadout is {6, 1, 9} and gunval starts at position 0. Four steps visit positions 1, 2, 0 and
// 1, which are guns 1, 9, 6 and 1.
TEST(Loadout, CyclingWrapsAroundTheLoadout) {
    Hunt h;
    h.own({1, 6, 9});
    h.prefs("SelGun", 6);
    h.startHunt();
    const std::vector<int> expectedGun = {1, 9, 6, 1};
    const std::vector<int> expectedVal = {1, 2, 0, 1};
    for (std::size_t step = 0; step < expectedGun.size(); ++step) {
        h.main->Change_Gun_Fun();
        EXPECT_EQ(h.main->gunval, expectedVal[step]);
        // Looks at all the guns, so a previous gun left visible fails the step too.
        for (std::size_t i = 0; i < h.guns.size(); ++i)
            EXPECT_EQ(h.guns[i]->activeSelf(), static_cast<int>(i) + 1 == expectedGun[step])
                << step << "/" << i;
    }
}

TEST(Loadout, CyclingOneGunShowsItAgain) {
    Hunt h;
    h.own({4});
    h.startHunt();
    int deactivations = 0;
    struct Watch : Behaviour {
        int* count = nullptr;
        void onDeactivate() override { ++*count; }
    };
    // Added after the start, so the count holds just what cycling does. One deactivation shows
    // that the gun is hidden and shown again, not skipped because the next position is its own.
    h.guns[3]->add<Watch>()->count = &deactivations;
    h.main->Change_Gun_Fun();
    EXPECT_EQ(h.main->gunval, 0);
    EXPECT_TRUE(h.guns[3]->activeSelf());
    EXPECT_EQ(deactivations, 1);
}

TEST(Loadout, AnEmptyLoadoutCyclesAndHidesNothing) {
    Hunt h;
    h.startHunt();
    // These three calls run with gunval 0 and no loadout entry behind it, so none of them may
    // index the empty list.
    h.main->Change_Gun_Fun();
    h.main->OffGunsAll();
    h.main->GunReload(h.main->gunval);
    EXPECT_EQ(h.main->gunval, 0);
    for (auto* g : h.guns)
        EXPECT_FALSE(g->activeSelf());
}

struct ReloadCase {
    const char* name;
    std::vector<int> active; // positions
    int argument;
    int reloaded; // position; -1: none
};

class Reload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, ReloadsTheLastActiveGunWithItsKind) {
    const ReloadCase& c = GetParam();
    Hunt h;
    for (auto* g : h.guns)
        g->setActive(false);
    for (int p : c.active)
        h.guns[static_cast<std::size_t>(p)]->setActive(true);
    // Every gun gets the same empty magazine, which leaves the reloading flag to tell which one
    // GunReload picked.
    for (int p = 0; p < 14; ++p) {
        h.kit(p)->ammo = 0;
        if (auto* mini = dynamic_cast<MiniGun*>(h.kit(p))) mini->reserve = -1;
    }
    h.main->GunReload(c.argument);
    // An expected position of -1 equals no p, so in those cases no gun at all may be reloading.
    for (int p = 0; p < 14; ++p)
        EXPECT_EQ(h.kit(p)->reloading, p == c.reloaded) << "position " << p;
}

// An active gun beats the argument: with position 2 active, argument 9 is ignored. The argument
// counts when no gun is active, and then 14, one past the last position, and -1 must reload
// nothing.
INSTANTIATE_TEST_SUITE_P(Hand, Reload,
                         ::testing::Values(ReloadCase{"lastActiveWins", {3, 7}, 0, 7},
                                           ReloadCase{"shotgun", {2}, 9, 2}, ReloadCase{"sniper", {5}, 0, 5},
                                           ReloadCase{"thumper", {6}, 0, 6},
                                           ReloadCase{"slugger", {11}, 0, 11},
                                           ReloadCase{"generic", {13}, 0, 13},
                                           ReloadCase{"noneActiveUsesTheArgument", {}, 4, 4},
                                           ReloadCase{"argumentOutOfRange", {}, 14, -1},
                                           ReloadCase{"argumentNegative", {}, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dh::test

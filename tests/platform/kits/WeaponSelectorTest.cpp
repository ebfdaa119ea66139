/*
 * Checks a player's weapon slots: writing them, showing one weapon at a time, and putting the
 * shown one away and back. The loadout creates three guns under the player but leaves the slot
 * list to the test, so slots must be filled before selecting.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/kits/weapons/WeaponSelector.h"

namespace dh {
namespace {

struct Loadout {
    World w;
    SceneObject* player = w.createObject("Player");
    WeaponSelector* selector = player->add<WeaponSelector>();
    SceneObject* guns[3] = {w.createObject("Gun1", player), w.createObject("Gun2", player),
                            w.createObject("Gun3", player)};
};

TEST(WeaponSelector, SetSlotWritesAndGrowsTheList) {
    Loadout l;
    l.selector->slots = {Ref<SceneObject>(l.guns[0]), Ref<SceneObject>(l.guns[1])};
    l.selector->setSlot(0, l.guns[2]);
    ASSERT_EQ(l.selector->slots.size(), 2u);
    EXPECT_EQ(l.selector->slot(0), l.guns[2]);
    EXPECT_EQ(l.selector->slot(1), l.guns[1]);
    // Writing index 3 into a list of two makes four slots, with the gap at index 2 empty.
    l.selector->setSlot(3, l.guns[0]);
    ASSERT_EQ(l.selector->slots.size(), 4u);
    EXPECT_EQ(l.selector->slot(2), nullptr);
    EXPECT_EQ(l.selector->slot(3), l.guns[0]);
    l.selector->setSlot(-1, l.guns[0]);
    EXPECT_EQ(l.selector->slots.size(), 4u);
}

TEST(WeaponSelector, SelectShowsOneAndHideShowRestoresOnlyWhatWasShown) {
    Loadout l;
    // The current size is the next free index, so this appends.
    for (SceneObject* g : l.guns)
        l.selector->setSlot(static_cast<int>(l.selector->slots.size()), g);
    l.selector->select(1);
    EXPECT_FALSE(l.guns[0]->activeSelf());
    EXPECT_TRUE(l.guns[1]->activeSelf());
    EXPECT_FALSE(l.guns[2]->activeSelf());
    l.selector->select(7);
    EXPECT_EQ(l.selector->current, 1) << "an index outside the slots does nothing";

    l.selector->hideWeapons();
    EXPECT_FALSE(l.guns[1]->activeSelf());
    // A second hide finds nothing shown and must not forget the weapon put away by the first.
    l.selector->hideWeapons();
    l.selector->showWeapons();
    EXPECT_TRUE(l.guns[1]->activeSelf());
    EXPECT_FALSE(l.guns[0]->activeSelf()) << "a weapon hidden before stays hidden";
    l.guns[2]->setActive(true);
    l.selector->showWeapons(); // nothing put away: changes nothing
    EXPECT_TRUE(l.guns[2]->activeSelf());

    // From slot 1 the first step reaches 2 and the second wraps to 0.
    l.selector->selectNext();
    l.selector->selectNext();
    EXPECT_EQ(l.selector->current, 0);
    EXPECT_TRUE(l.guns[0]->activeSelf());
}

} // namespace
} // namespace dh

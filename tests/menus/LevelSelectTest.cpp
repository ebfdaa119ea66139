/*
 * Checks which level buttons are open for a stored MaxLev, what pressing one does, and how the
 * controller's table turns a button number into a level. Each test loads the real menu scene on an
 * in-memory store and opens level select through the menu controller. Some then edit the live
 * table, a change that lasts only until the next load.
 */
#include "MenuFixture.h"
#include "menus/Self_Unlock.h"
#include "menus/Ui_Scripts.h"
#include "platform/Log.h"

namespace dh::test {
namespace {

class LevelSelectTest : public MenuFixture {
protected:
    void openLevels(std::int32_t maxLev) {
        // With the bonus already taken the menu starts on home. The single frame after loading
        // lets it settle there before Play is pressed.
        store->setInt("Bonus", 1);
        store->setInt("MaxLev", maxLev);
        load("MainMenu");
        run(1);
        menu("Play_btn");
    }
    // Numbers count from 0 but the scene's names count from 1, so button(5) is Level6.
    Self_Unlock& button(int number) {
        return *at("Menu/LevelSelect/Grid/Level" + std::to_string(number + 1))->get<Self_Unlock>();
    }
    bool unlocked(int number) { return button(number).Un_lock_Sprite->activeSelf(); }
};

TEST_F(LevelSelectTest, ButtonsOpenUpToMaxLev) {
    // Buttons 0 to MaxLev are open, so 7 opens eight. A negative value opens none, and 40 is held
    // to the 20 buttons there are.
    const struct {
        std::int32_t maxLev;
        int open;
    } cases[] = {{0, 1}, {1, 2}, {7, 8}, {19, 20}, {-3, 0}, {40, 20}};
    for (const auto& c : cases) {
        openLevels(c.maxLev);
        for (int n = 0; n < 20; ++n) EXPECT_EQ(unlocked(n), n < c.open) << "MaxLev " << c.maxLev << ", button " << n;
    }
}

TEST_F(LevelSelectTest, AnUnlockedPressShowsTheShopAndStoresTheLevelALockedOneNothing) {
    openLevels(2);
    // MaxLev 2 opens buttons 0 to 2, so this one is locked and must change neither the screen nor
    // the key.
    button(5).On_Level_Press();
    EXPECT_EQ(screen(), 1);
    EXPECT_EQ(key("Lev"), 0);
    button(2).On_Level_Press();
    EXPECT_EQ(screen(), 2);
    EXPECT_EQ(key("Lev"), 2);
}

TEST_F(LevelSelectTest, TheTableMapsButtonsToLevelsTheLastListingWinning) {
    openLevels(19);
    auto& table = Ui_Scripts::ui_Scri_ref->mylevels;
    // After these edits number 7 is listed under entry 3 only, and number 5 nowhere.
    table[3].level = {3, 7};
    table[7].level = {};
    table[5].level = {};
    Log::clear();
    EXPECT_EQ(button(7).Getlevelnum(7), 3) << "buttons 3 and 7 both start level 3";
    EXPECT_EQ(button(3).Getlevelnum(3), 3);
    EXPECT_EQ(button(5).Getlevelnum(5), 0) << "a missing number on a fresh button gives level 0";
    EXPECT_EQ(button(7).Getlevelnum(5), 3) << "and later keeps what the button found last";
    table[1].level = {1, 9};
    EXPECT_EQ(button(9).Getlevelnum(9), 9) << "the last entry listing the number wins";

    // Entries past the twentieth level are the scene's fault: skipped with a log line.
    table.resize(22);
    // If this entry counted, it would be the last to list 4 and would win with 21; the expected 4
    // shows that it is passed over.
    table[21].level = {4};
    EXPECT_EQ(button(4).Getlevelnum(4), 4);
    bool logged = false;
    for (const auto& line : Log::recent()) logged = logged || line.find("only 20 levels") != std::string::npos;
    EXPECT_TRUE(logged);
}

} // namespace
} // namespace dh::test

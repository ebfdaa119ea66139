/*
 * Walks the real menu scene through launches, screen changes, sound, the promo panel and the start
 * of a level. Tests set store keys first, load a scene, step at least a frame where the menu needs
 * it, and then act through the controller's operations, a button's own click or a tap at screen
 * coordinates. Results are read from the active screen, the store and the world's event log, which
 * starts empty with each load.
 */
#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "core/BuildSettings.h"
#include "menus/Ui_Scripts.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "promo/MenuAdDisplay.h"
#include "platform/web/Network.h"

namespace dh::test {
namespace {

// The values are positions in the controller's UI_ScreensAll, which is what screen() returns, so
// they must follow the scene's order.
enum { Home = 0, LevelSelect = 1, GunShop = 2, Settings = 3, Bonus = 4, Rate = 5 };
// The balance the menu leaves in the store after a top-up.
constexpr std::int32_t kTopUp = 16777215;

using MenuFlowTest = MenuFixture;

// Counts the button sounds in one world's log. A new load starts again from zero, so counts from
// before and after it can't be compared.
int clicks(const World& w) {
    int n = 0;
    for (const auto& e : w.events()) n += e["kind"] == "sound" && e["object"] == "Btn";
    return n;
}

TEST_F(MenuFlowTest, AFreshInstallWalksThroughStartIntoTheBonusScreenAndCountsLaunches) {
    load("Start");
    run(1);
    EXPECT_EQ(key("SceneLoadCount"), 1);
    // The config loader or the launch step opens the menu, within two seconds.
    for (int i = 0; i < 121 && world->sceneName() == "Start"; ++i) run(1);
    ASSERT_EQ(world->sceneName(), "MainMenu");
    run(1);
    EXPECT_EQ(screen(), Bonus);
    EXPECT_EQ(key("FirstTime"), 1);
    EXPECT_EQ(key("Bonus"), 1);
    for (int p = 0; p < 14; ++p) EXPECT_EQ(key("Watchavideo" + std::to_string(p)), 5) << p;
    EXPECT_EQ(key("TCoins"), kTopUp);
    EXPECT_EQ(key("FromWin"), 0);
    EXPECT_EQ(key("MenuAd"), 0);

    menu("Claim_btn");
    EXPECT_EQ(screen(), Home);
    run(1);
    EXPECT_EQ(text("Menu/Home/Coins/Amount"), std::to_string(kTopUp)) << "the coin label reads the store";

    // The second launch on the same store: counted, and the menu opens on home.
    store->setInt("FromWin", 1);
    relaunch("Start");
    run(1);
    EXPECT_EQ(key("SceneLoadCount"), 2);
    EXPECT_EQ(key("FromWin"), 0) << "a launch never opens on level select";
    runSeconds(2.1f);
    ASSERT_EQ(world->sceneName(), "MainMenu");
    EXPECT_EQ(screen(), Home);
    EXPECT_EQ(key("SceneLoadCount"), 2) << "counted once per launch";
}

// A count kept in the store (set by a tool, or after very many launches) never wraps negative.
TEST_F(MenuFlowTest, ALaunchCountAtTheLimitStaysThere) {
    // One more launch would pass the largest 32-bit value, so the count has to stay where it is.
    store->setInt("SceneLoadCount", INT32_MAX);
    load("Start");
    run(1);
    EXPECT_EQ(key("SceneLoadCount"), INT32_MAX);
}

TEST_F(MenuFlowTest, MoreOnTheSettingsScreenOpensThePlayerSettingsAndBackReturns) {
    load("MainMenu");
    run(2);
    menu("Settings_");
    run(1);
    SceneObject* more = at("Menu/Settings/Panel/More");
    ASSERT_NE(more, nullptr);
    // Clicks the button component itself, not a controller operation, so the wiring in the scene
    // is tested too.
    ASSERT_TRUE(more->get<Button>()->click());
    run(1);
    EXPECT_TRUE(shown("Menu/Settings/PlayerSettings"));
    EXPECT_FALSE(shown("Menu/Settings/Panel"));
    ASSERT_TRUE(at("Menu/Settings/PlayerSettings/Back")->get<Button>()->click());
    run(1);
    EXPECT_TRUE(shown("Menu/Settings/Panel"));
    EXPECT_FALSE(shown("Menu/Settings/PlayerSettings"));
}

TEST_F(MenuFlowTest, TheMenuTopsUpABalanceOfAHundredOrLess) {
    const struct {
        // The limit lies between 100 and 101. Negative balances are topped up as well, and the
        // largest value must come through unchanged. The top-up happens during the load, before
        // any step.
        std::int32_t before, after;
    } cases[] = {{100, kTopUp}, {101, 101}, {0, kTopUp}, {-40, kTopUp}, {INT_MIN, kTopUp}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        store->setInt("TCoins", c.before);
        load("MainMenu");
        EXPECT_EQ(key("TCoins"), c.after) << c.before;
    }
}

TEST_F(MenuFlowTest, AWonLevelOpensLevelSelectOnceWithOneClick) {
    // Without this the bonus screen would be offered, as on a fresh install, and hide what FromWin
    // does.
    store->setInt("Bonus", 1);
    store->setInt("FromWin", 1);
    load("MainMenu");
    run(1);
    EXPECT_EQ(screen(), LevelSelect);
    EXPECT_EQ(key("FromWin"), 0);
    EXPECT_EQ(clicks(*world), 1);
    EXPECT_FALSE(shown("Showcase"));

    // Going back restarts the menu's opening choice; if FromWin were still 1 it would lead to
    // level select again. The second click counted below belongs to this press.
    menu("Back_FromLevelsel");
    EXPECT_EQ(screen(), Home) << "the first start already cleared FromWin";
    run(1);
    EXPECT_EQ(clicks(*world), 2);
}

TEST_F(MenuFlowTest, ScreensShowOneAtATimeAndTheShowcaseOnlyWithTheShop) {
    store->setInt("Bonus", 1);
    load("MainMenu");
    run(1);
    // The steps build on each other, each starting from the screen the last one left. screen()
    // gives -2 if an old screen stays up next to the new one, so each row also proves that the
    // previous screen was closed.
    const struct {
        const char* op;
        int screen;
        bool showcase;
    } steps[] = {{"Play_btn", LevelSelect, false}, {"Gun_Selection", GunShop, true}, {"Back_FomGunsele", LevelSelect, false},
                 {"Back_FromLevelsel", Home, false}, {"Settings_", Settings, false}, {"Claim_btn", Home, false},
                 {"Rate_ok", Rate, false}};
    for (const auto& s : steps) {
        menu(s.op);
        run(1);
        EXPECT_EQ(screen(), s.screen) << s.op;
        EXPECT_EQ(shown("Showcase"), s.showcase) << s.op;
    }
}

TEST_F(MenuFlowTest, RateAndMoreGamesOpenTheBuildsStorePages) {
    load("MainMenu");
    menu("Rate_ok");
    menu("More_Games");
    const std::vector<std::string> expected = {std::string(settings::StorePageUrl), std::string(settings::MoreGamesUrl)};
    EXPECT_EQ(urls(), expected);
}

TEST_F(MenuFlowTest, SoundOffSilencesTheListenerAndEveryLaterClick) {
    store->setInt("Bonus", 1);
    load("MainMenu");
    run(1);
    auto* listener = at("BgMusic")->get<AudioListener>();
    ASSERT_TRUE(listener);
    EXPECT_TRUE(listener->enabled());
    menu("Soundofffun");
    // The key is stored the other way round from its name: 1 means silent and 0 means sound on.
    EXPECT_EQ(key("sound"), 1);
    EXPECT_FALSE(listener->enabled());
    const int before = clicks(*world);
    menu("Settings_");
    menu("Play_btn");
    EXPECT_EQ(clicks(*world), before);

    // The next menu load starts silent, and turning sound on brings the click back.
    load("MainMenu");
    run(1);
    listener = at("BgMusic")->get<AudioListener>();
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(at("Menu/Settings/Panel/Rows/SoundRow/SoundOn")->activeSelf()) << "the switch shows sound off";
    EXPECT_FALSE(at("Menu/Settings/Panel/Rows/SoundRow/SoundOff")->activeSelf());
    menu("sound_onfun");
    EXPECT_EQ(key("sound"), 0);
    EXPECT_TRUE(listener->enabled());
    // The log is new since the load, so this one click comes from turning the sound on, and the
    // silent start added none.
    EXPECT_EQ(clicks(*world), 1);
}

TEST_F(MenuFlowTest, StartingNeedsAnOwnedGunOnDisplay) {
    store->setInt("Bonus", 1);
    load("MainMenu");
    run(1);
    menu("Gun_Selection");
    run(1);
    // Positions count from 0, so this is gun 4. Pressing it only puts it on display; the start is
    // refused and SelGun stays unset.
    pressGun(3);
    menu("TouchTostart");
    run(1);
    EXPECT_EQ(world->sceneName(), "MainMenu") << "gun 4 is not owned";
    EXPECT_EQ(key("SelGun"), 0);

    pressGun(0);
    menu("TouchTostart");
    run(1);
    EXPECT_EQ(world->sceneName(), "Loading");
    // The stored gun is its position plus one, which leaves 0 to mean that none was chosen.
    EXPECT_EQ(key("SelGun"), 1);
}

TEST_F(MenuFlowTest, ThePromoStepRunsOncePerLaunchAndOnlyOnline) {
    store->setInt("Bonus", 1);
    load("MainMenu");
    run(1);
    EXPECT_EQ(key("MenuAd"), 0) << "offline: no promo";
    Network::setOverride(true);
    load("MainMenu");
    run(1);
    EXPECT_EQ(key("MenuAd"), 1);
    // Going back runs the menu's opening again, and the promo count must not move a second time.
    menu("Back_FromLevelsel");
    EXPECT_EQ(key("MenuAd"), 1);
    // The override is shared by the whole process, so it is put back before the next test.
    Network::setOverride(false);
}

// The promo panel over the menu, as a player meets it online: unseen for two seconds, the menu
// under it still works; then it covers the menu (its backdrop takes the taps) until closed.
TEST_F(MenuFlowTest, ThePromoPanelCoversTheMenuUntilClosed) {
    store->setInt("Bonus", 1);
    Network::setOverride(true);
    load("MainMenu");
    const Ui_Scripts* ui = Ui_Scripts::ui_Scri_ref.get();
    ASSERT_TRUE(ui && ui->_MenuAdd) << "the scene's promo panel is not wired";
    EXPECT_FALSE(ui->_MenuAdd->activeSelf()) << "hidden until the promo step shows it";
    run(1);
    // The promo step ran in the frame above, so the panel stays up even though the network is now
    // off.
    Network::setOverride(false);
    ASSERT_TRUE(ui->_MenuAdd->activeInHierarchy());
    auto* display = ui->_MenuAdd->getInChildren<MenuAdDisplay>();
    ASSERT_NE(display, nullptr);
    // Taps the centre of an object's rectangle on screen and steps a frame so the touch is
    // handled. Whatever lies on top at that point receives it, which is how the test tells a
    // covered button from a free one.
    auto tap = [&](const std::string& path) {
        const auto r = world->system<UiSystem>()->screenRect(*at(path));
        ASSERT_TRUE(r.has_value()) << path;
        world->input().tap(Vec2(r->x + r->width / 2, r->y + r->height / 2));
        run(1);
    };
    tap("Menu/Home/Play"); // under the unseen panel
    EXPECT_EQ(screen(), LevelSelect);
    EXPECT_TRUE(urls().empty());
    // Takes the panel past its two unseen seconds, after which its backdrop starts to take taps.
    runSeconds(2);
    EXPECT_TRUE(display->card->activeInHierarchy()) << "no picture: the panel's own card";
    tap("Menu/LevelSelect/Back"); // beside the panel, on its backdrop
    EXPECT_EQ(screen(), LevelSelect);
    tap("Menu/Menuads/MenuAd"); // over the level buttons
    EXPECT_EQ(screen(), LevelSelect);
    EXPECT_EQ(urls().size(), 0u) << "no link: the scene's panel has none, and an empty one opens nothing";
    tap("Menu/Menuads/MenuAd/closebutton");
    EXPECT_FALSE(ui->_MenuAdd->activeSelf());
    tap("Menu/LevelSelect/Back");
    EXPECT_EQ(screen(), Home);
}

TEST_F(MenuFlowTest, ContinueGivesWayToPlay) {
    store->setInt("Bonus", 1);
    load("MainMenu");
    run(1);
    EXPECT_TRUE(shown("Menu/Home/Play"));
    EXPECT_FALSE(shown("Menu/Home/Continue"));
    // Continue is normally hidden, so it is shown by hand to give the operation something to hide.
    at("Menu/Home/Continue")->setActive(true);
    menu("continuebtn_Fun");
    EXPECT_FALSE(shown("Menu/Home/Continue"));
    EXPECT_TRUE(shown("Menu/Home/Play"));
}

} // namespace
// The background dinosaurs take turns: the next one walks in while the last walks off, and the
// two never pass through each other, round the whole ring and again.
TEST_F(MenuFlowTest, TheMenuDinosaursNeverWalkThroughEachOther) {
    load("MainMenu");
    const char* const names[] = {"MenuDino1", "MenuDino2", "MenuDino3"};
    float closest = 1e9f;
    int turns = 0;
    // Starts as true so that the first dinosaur's opening turn isn't counted as a return.
    bool wasFirst = true;
    // 9000 frames, or 150 seconds of menu time, long enough for the ring to come round at least
    // once.
    for (int frame = 0; frame < 60 * 150; ++frame) {
        run(1);
        std::vector<const SceneObject*> up;
        for (const char* n : names)
            if (const SceneObject* d = at(n); d && d->activeInHierarchy()) up.push_back(d);
        for (std::size_t i = 0; i < up.size(); ++i)
            for (std::size_t j = i + 1; j < up.size(); ++j) {
                Vec3 d = up[i]->position() - up[j]->position();
                // Leaves out the height, so only the distance along the ground counts.
                d.y = 0;
                closest = std::min(closest, glm::length(d));
            }
        const bool first = at("MenuDino1")->activeInHierarchy();
        // Counts the frames where the first dinosaur goes from hidden to shown, each of which
        // marks one full round.
        turns += first && !wasFirst;
        wasFirst = first;
    }
    EXPECT_GE(turns, 1) << "the ring came round to the first again";
    EXPECT_GT(closest, 8.0f) << "metres between two dinosaurs on the menu at their closest";
}

} // namespace dh::test

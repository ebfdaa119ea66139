/*
 * Checks what winning, losing and previewing a level leave in the store, the event log and the
 * scene objects. Tests that depend on start-up hooks wire the component on an inactive object,
 * write the store keys, and only then activate it, so the hooks run with everything in place. Time
 * moves only when a test steps the world, which lets delays be pinned between two step counts. The
 * star rating at the end is plain arithmetic and needs no world.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "gameplay/Script_Main.h"
#include "levels/Lev_Incscript.h"
#include "levels/LevelEnd.h"
#include "levels/Levelfail_.h"
#include "levels/MissionObj_Script.h"
#include "levels/ShotStars.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A gameplay scene cut down to what the mission and outcome screens touch.
class OutcomeFixture : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    // A fresh world and store, for table rows that each need their own.
    void reset() {
        // The old world goes first, while the store it points to still exists; swapping these two
        // lines would leave it for a moment with a dangling store pointer.
        world = std::make_unique<World>();
        store = PrefsStore::open(":memory:", nullptr);
        world->setPrefs(store.get());
        // Built inactive so the controller can be disabled before any hook runs, as in the scene.
        staticObj = world->createObject("Static");
        staticObj->setActive(false);
        staticObj->tag = "Static";
        controller = staticObj->add<Script_Main>();
        controller->setEnabled(false);
        // The sound sources for clicks and for the start of a hunt. The event log names a sound by
        // its object, so the Hunt test finds its sound under "Start".
        for (const char* tag : {"Btn", "Start"}) {
            SceneObject* o = world->createObject(tag);
            o->tag = tag;
            o->add<AudioSource>()->clip = "click";
        }
    }

    SceneObject* label(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = world->createObject(name, parent);
        o->add<TextLabel>();
        return o;
    }
    // Needs an object that carries a TextLabel, such as one from label(); there is no null check.
    static std::string text(SceneObject* o) { return o->get<TextLabel>()->text; }

    // Collects the events of one kind in the order they were logged. An event without a name comes
    // back as its whole JSON, so a failed comparison still shows what was logged.
    std::vector<std::string> eventsOf(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : world->events())
            if (e["kind"] == kind) out.push_back(e.contains("name") ? e["name"].get<std::string>() : e.dump());
        return out;
    }

    // Rounds to the nearest whole number of steps: 1.9 s gives 114 and 0.2 s gives 12. Without the
    // added half, a quotient a hair below 114 would be cut to 113.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) world->step(kDt);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<PrefsStore> store;
    // Both point into the current world and are replaced by reset(), so a copy taken before a
    // reset must not be used after it.
    SceneObject* staticObj = nullptr;
    Script_Main* controller = nullptr;
};

class WinTest : public OutcomeFixture {
protected:
    // Returns the win screen fully wired but still inactive. The caller sets the store and the
    // shot counters first and then activates the screen, which is the moment the win is booked.
    Lev_Incscript* makeScreen() {
        SceneObject* screen = world->createObject("LevelComplete");
        screen->setActive(false);
        auto* s = screen->add<Lev_Incscript>();
        s->Headshot = label("Head");
        s->Heartshot = label("Heart");
        s->lungshot = label("Lung");
        s->brainshot = label("Brain");
        s->RateGameui = world->createObject("Rate");
        s->RateGameui->setActive(false);
        s->Thankyou_text = world->createObject("Thanks");
        s->Thankyou_text->setActive(false);
        // The controls start shown and P1 starts hidden, so the test can see both of them flip on
        // a win.
        s->cf = world->createObject("Controls");
        s->p1 = world->createObject("P1");
        s->p1->setActive(false);
        staticObj->setActive(true);
        return s;
    }
};

TEST_F(WinTest, BookKeepingOfAWin) {
    // Lev counts from 0 while the milestone names count from 1, so Lev 9 logs "Level10". MaxLev
    // rises by one when Lev has reached it and otherwise stays: Lev 5 with MaxLev 3 gives 4, not
    // 6, and Lev 0 with MaxLev 1 leaves 1. The row with Lev 2 and MaxLev 5 shows that replaying an
    // old level still logs its milestone.
    struct Case {
        int lev, maxLevBefore, maxLevAfter;
        const char* milestone; // nullptr: none
    };
    const Case cases[] = {
        {0, 0, 1, nullptr},  {0, 1, 1, nullptr},   {5, 3, 4, nullptr}, {1, 1, 2, "Level2"},
        {2, 5, 5, "Level3"}, {9, 9, 10, "Level10"}, {19, 19, 20, "Level20"}, {3, 3, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Lev " + std::to_string(c.lev));
        reset();
        store->setInt("Lev", c.lev);
        store->setInt("MaxLev", c.maxLevBefore);
        store->setInt("TCoins", 250);
        Lev_Incscript* screen = makeScreen();
        // No step follows, so the whole of the bookkeeping has to happen inside this activation.
        screen->object()->setActive(true);
        EXPECT_EQ(store->getInt("MaxLev"), c.maxLevAfter);
        EXPECT_EQ(store->getInt("FromWin"), 1);
        // A win pays 1000 coins: 250 + 1000 = 1250.
        EXPECT_EQ(store->getInt("TCoins"), 1250);
        EXPECT_FALSE(screen->cf->activeSelf());
        EXPECT_TRUE(screen->p1->activeSelf());
        const auto logged = eventsOf("analytics");
        if (c.milestone) {
            // Must be an ASSERT, because the next line indexes the first entry.
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0], c.milestone);
            // Reads the last event in the log, so the milestone also has to be the last thing that
            // the win records.
            EXPECT_EQ(world->events().back()["params"]["Achieved"], 1);
        } else {
            EXPECT_TRUE(logged.empty());
        }
    }
}

TEST_F(WinTest, RatePopupComesAfterTheThirdSixthAndNinthLevelsUntilRated) {
    struct Case {
        int lev, rate;
        bool offered;
    };
    // Levels count from 0, so 2, 5 and 8 are the third, sixth and ninth. Lev 3 is a level in
    // between, and the last row repeats Lev 2 with the rating already given.
    for (const Case c : {Case{2, 0, true}, Case{5, 0, true}, Case{8, 0, true}, Case{3, 0, false}, Case{2, 1, false}}) {
        SCOPED_TRACE("Lev " + std::to_string(c.lev) + " Rate " + std::to_string(c.rate));
        World local;
        auto s = PrefsStore::open(":memory:", nullptr);
        local.setPrefs(s.get());
        s->setInt("Lev", c.lev);
        s->setInt("Rate", c.rate);
        SceneObject* screen = local.createObject("LevelComplete");
        screen->setActive(false);
        auto* inc = screen->add<Lev_Incscript>();
        // Only the rating panel is wired here; the screen has to cope with its labels and other
        // objects left unset.
        inc->RateGameui = local.createObject("Rate");
        inc->RateGameui->setActive(false);
        screen->setActive(true);
        // Together the two loops bracket the delay: nothing may show after 85 steps, and the popup
        // must be up after 95, which is about 1.58 s.
        for (int i = 0; i < 85; ++i) local.step(kDt); // 1.42 s
        EXPECT_FALSE(inc->RateGameui->activeSelf());
        for (int i = 0; i < 10; ++i) local.step(kDt);
        EXPECT_EQ(inc->RateGameui->activeSelf(), c.offered);
    }
}

TEST_F(WinTest, StatisticsShowTheCountersAndAnAnalyticsFailureChangesNothingElse) {
    world->system<Analytics>()->setClient(std::make_unique<RecordingAnalytics>(*world, true));
    // Lev 1 is a milestone level, as the table in BookKeepingOfAWin shows, so the win really
    // reaches the analytics client. MaxLev and TCoins were never set and read as 0, which makes
    // the expected results 1 and 1000.
    store->setInt("Lev", 1);
    Lev_Incscript* screen = makeScreen();
    // Four different values, so that a counter shown on the wrong label fails the test. They must
    // be set before the activation below, because the labels are read without a step.
    controller->Headshots = 3;
    controller->Heartshot = 1;
    controller->Lungshot = 2;
    controller->Brainshot = 4;
    screen->object()->setActive(true);
    EXPECT_EQ(text(screen->Headshot.get()), "3");
    EXPECT_EQ(text(screen->Heartshot.get()), "1");
    EXPECT_EQ(text(screen->lungshot.get()), "2");
    EXPECT_EQ(text(screen->brainshot.get()), "4");
    EXPECT_EQ(store->getInt("MaxLev"), 1);
    EXPECT_EQ(store->getInt("TCoins"), 1000);
}

// A store already near the int32 limit keeps the largest count instead of wrapping negative.
TEST_F(WinTest, WinningCoinsAndLevelsStopAtTheLargestStorableCount) {
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    store->setInt("Lev", top);
    store->setInt("MaxLev", top);
    // One coin too many for the type: top - 999 + 1000 would be top + 1, so the sum has to be held
    // at top.
    store->setInt("TCoins", top - 999);
    makeScreen()->object()->setActive(true);
    EXPECT_EQ(store->getInt("TCoins"), top);
    EXPECT_EQ(store->getInt("MaxLev"), top);
}

TEST_F(WinTest, RatingOpensTheStorePageOnlyForFourOrFiveStars) {
    // The flag stands in for the number of stars chosen, and Rate() is called directly without
    // going through the popup's delay.
    for (bool ucanrate : {true, false}) {
        SCOPED_TRACE(ucanrate ? "4-5 stars" : "3 stars");
        World local;
        auto s = PrefsStore::open(":memory:", nullptr);
        local.setPrefs(s.get());
        auto* inc = local.createObject("LevelComplete")->add<Lev_Incscript>();
        inc->RateGameui = local.createObject("Rate");
        inc->Thankyou_text = local.createObject("Thanks");
        inc->Thankyou_text->setActive(false);
        inc->ucanrate = ucanrate;
        inc->Rate();
        std::size_t urls = 0;
        for (const auto& e : local.events()) urls += e["kind"] == "url" ? 1 : 0;
        EXPECT_EQ(urls, ucanrate ? 1u : 0u);
        // Three stars or fewer get the thank-you text in place of the store page. Both answers
        // close the panel and store Rate as 1, which is the value that stops later offers.
        EXPECT_EQ(inc->Thankyou_text->activeSelf(), !ucanrate);
        EXPECT_FALSE(inc->RateGameui->activeSelf());
        EXPECT_EQ(s->getInt("Rate"), 1);
    }
}

class LossTest : public OutcomeFixture {};

TEST_F(LossTest, OverlayFillsPerFrameAndHandsOverOnGameTime) {
    staticObj->setActive(true);
    SceneObject* holder = world->createObject("LevelEndHolder");
    // The overlay is a child of the holder, so hiding the holder at the hand-over takes the
    // overlay away with it.
    SceneObject* overlay = world->createObject("LevelEnd", holder);
    overlay->setActive(false);
    overlay->add<Image>()->setFillAmount(0);
    auto* end = overlay->add<LevelEnd>();
    SceneObject* hud = world->createObject("Hud");
    // Objects listed here are switched off as soon as the overlay is activated, before any step.
    end->offall = {Ref<SceneObject>(hud)};
    end->Level_Fail_ = world->createObject("LevelFail");
    end->Level_Fail_->setActive(false);

    overlay->setActive(true);
    EXPECT_FALSE(hud->activeSelf());
    // With the clock stopped, frames still pass but game time doesn't. The fill must go on growing
    // while the hand-over waits, which shows that the two run on different clocks.
    world->setClockScale(0);
    for (int i = 0; i < 200; ++i) world->step(kDt);
    EXPECT_FLOAT_EQ(overlay->get<Image>()->fillAmount(), 1.0f); // clamped, and grew while paused
    EXPECT_FALSE(end->Level_Fail_->activeSelf());
    world->setClockScale(1);
    // 114 steps leave the clock at 1.9 s and the next 12 bring it to 2.1 s, so the hand-over has
    // to fall between the two. The 200 paused frames count for nothing.
    run(1.9f);
    EXPECT_FALSE(end->Level_Fail_->activeSelf());
    run(0.2f);
    EXPECT_TRUE(end->Level_Fail_->activeSelf());
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(LossTest, FailedScreenFollowsTheCoinsLive) {
    store->setInt("TCoins", 700);
    SceneObject* screen = world->createObject("LevelFail");
    screen->setActive(false);
    auto* fail = screen->add<Levelfail_>();
    fail->TotalReward_ = label("Reward");
    // Starts shown, so the check after the two steps proves that the screen itself turned it off
    // at 700 coins.
    fail->Red_ui = world->createObject("Red");
    screen->setActive(true);
    world->step(kDt);
    world->step(kDt);
    EXPECT_FALSE(fail->Red_ui->activeSelf());
    EXPECT_EQ(text(fail->TotalReward_.get()), "700");
    // The store changes while the screen stays open, and one step must be enough for the label to
    // catch up.
    store->setInt("TCoins", 1700);
    world->step(kDt);
    EXPECT_EQ(text(fail->TotalReward_.get()), "1700");
}

class MissionTest : public OutcomeFixture {
protected:
    MissionObj_Script* mission = nullptr;
    SceneObject *grass = nullptr, *desert = nullptr, *snow = nullptr, *panel = nullptr;

    // Builds the mission scene for one level. The level is stored and each reference is wired
    // while Static is still inactive; the activation at the end makes the mission pick its camera,
    // surroundings, previews and text, so tests can check straight after this call.
    void build(int lev) {
        store->setInt("Lev", lev);
        // Pairs each controller field with its object name, so one loop can fill all four through
        // the pointer.
        const std::pair<Ref<SceneObject>*, const char*> environments[] = {{&controller->GrassEnvi, "GrassEnvi"},
                                                                          {&controller->DesertEnvi, "DesertEnvi"},
                                                                          {&controller->SnowEnvi, "SnowEnvi"},
                                                                          {&controller->SnowParticle_, "Snow"}};
        for (const auto& [slot, name] : environments) {
            *slot = world->createObject(name);
            (*slot)->setActive(false);
        }
        mission = staticObj->add<MissionObj_Script>();
        grass = world->createObject("GrassCam");
        desert = world->createObject("DesertCam");
        snow = world->createObject("SnowCam");
        for (SceneObject* cam : {grass, desert, snow}) cam->setActive(false);
        mission->GrassMissioncam = grass;
        mission->DesertMissioncam = desert;
        mission->Snow_Missioncam = snow;
        panel = world->createObject("Panel");
        // The text sits inside the panel, so hiding the panel in Hunt() hides the text as well.
        mission->missionobj = label("Text", panel);
        // The sizes match the level table: level index 19 uses the last four previews, 44 to 47,
        // and the last of the 20 texts.
        for (int i = 0; i < 48; ++i) mission->dinos.emplace_back(world->createObject("Preview" + std::to_string(i)));
        for (int i = 0; i < 20; ++i) mission->Mission_Obj_.push_back("mission " + std::to_string(i + 1));
        staticObj->setActive(true);
    }
    // Returns the indices in rising order, so a test can compare the result directly with a
    // written-out list.
    std::vector<int> activePreviews() const {
        std::vector<int> out;
        for (int i = 0; i < 48; ++i)
            if (mission->dinos[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i);
        return out;
    }
};

TEST_F(MissionTest, PreviewOfEachKindOfLevel) {
    struct Case {
        int lev;
        const char* camera;
        const char* envi;
        std::vector<int> previews;
    };
    // One to four previews per level, each row a run of neighbouring indices. The rows cover the
    // first and last level and all three kinds of surroundings.
    const Case cases[] = {
        {0, "GrassCam", "GrassEnvi", {0}},
        {3, "SnowCam", "SnowEnvi", {4, 5}},
        {7, "GrassCam", "GrassEnvi", {11, 12, 13}},
        {19, "DesertCam", "DesertEnvi", {44, 45, 46, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Lev " + std::to_string(c.lev));
        reset();
        build(c.lev);
        // Checks all three cameras, so a second one left on fails as well as a missing one.
        for (SceneObject* cam : {grass, desert, snow}) EXPECT_EQ(cam->activeSelf(), cam->name == c.camera);
        EXPECT_TRUE(world->findByName(c.envi, true)->activeSelf());
        EXPECT_EQ(controller->SnowParticle_->activeSelf(), std::string(c.envi) == "SnowEnvi");
        EXPECT_EQ(activePreviews(), c.previews);
        EXPECT_EQ(text(mission->missionobj.get()), "mission " + std::to_string(c.lev + 1));
    }
}

TEST_F(MissionTest, AnIndexOutsideTheTableShowsNothingAndHuntStillStartsTheController) {
    // Indices run from 0 to 19, so 20 is the first one past the end.
    build(20);
    for (SceneObject* cam : {grass, desert, snow}) EXPECT_FALSE(cam->activeSelf());
    EXPECT_TRUE(activePreviews().empty());
    EXPECT_EQ(text(mission->missionobj.get()), "");
    store->setInt("sound", 1); // the start sound ignores the sound setting
    mission->Hunt();
    EXPECT_TRUE(controller->enabled());
    EXPECT_FALSE(panel->activeSelf());
    bool started = false;
    for (const auto& e : world->events()) started |= e["kind"] == "sound" && e["object"] == "Start";
    EXPECT_TRUE(started);
}

TEST_F(MissionTest, HuntHidesThePreview) {
    build(10);
    EXPECT_EQ(activePreviews(), (std::vector<int>{18, 19}));
    mission->Hunt();
    EXPECT_TRUE(activePreviews().empty());
    for (SceneObject* cam : {grass, desert, snow}) EXPECT_FALSE(cam->activeSelf());
    // Only the preview goes away; the surroundings chosen for the level stay on for the hunt
    // itself.
    EXPECT_TRUE(controller->GrassEnvi->activeSelf());
}

} // namespace
} // namespace dh

namespace dh {
namespace {

// The win screen's stars follow the share of kills made with kill shots.
TEST(ShotStarsTest, StarsFollowTheShareOfKillShots) {
    struct Case {
        std::int32_t kills, killShots;
        int stars;
    };
    // All kills by kill shot give three stars, half gives two and less than half gives one; more
    // kill shots than kills still gives three, and no kills at all gives one without dividing by
    // zero. In the last row 1073741824 is just over half, and doubling it no longer fits in 32
    // bits, so the sum must be done in a wider type.
    const Case cases[] = {{10, 10, 3}, {10, 12, 3}, {10, 5, 2}, {10, 4, 1}, {3, 1, 1}, {1, 0, 1}, {0, 0, 1},
                          {2147483647, 2147483647, 3}, {2147483647, 1073741824, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ShotStars::starsFor(c.kills, c.killShots), c.stars) << c.killShots << " of " << c.kills;
    // Three stars are always drawn here, the earned ones filled and the rest hollow, with a space
    // between them.
    EXPECT_EQ(ShotStars::text(2), "\u2605 \u2605 \u2606");
}

} // namespace
} // namespace dh

/*
 * Tests Script_Main, the controller of a hunt: starting a level, the X-ray mode and its meter,
 * pausing, the end screens, and the values its buttons write to the stored preferences. Each test
 * builds a Hunt, stores the preferences it needs, usually calls startHunt, and then presses
 * buttons by calling the controller's methods. The preferences must be set before startHunt, which
 * picks the level and the gun from them. The meter moves by a fixed amount per frame, so its tests
 * count frames and not seconds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "HuntFixture.h"
#include "Standins.h"
#include "platform/render/Light.h"

namespace dh::test {
namespace {

// One stored level number and what the scene must look like after the start. Numbers count from 0,
// so 0 enables the first level's behaviour and 19 the twentieth's.
struct LevelCase {
    int lev;
    const char* behaviour; // nullptr: none
    bool xrayButton;       // after the start; the fixture's scene has it on
    bool tutorial;         // after the start; the fixture's scene has it off
};

class LevelStart : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelStart, EnablesTheLevelOfTheTableAndShowsTheHud) {
    const LevelCase& c = GetParam();
    Hunt h;
    h.prefs("Lev", c.lev);
    h.startHunt();
    // The whole list is compared, so a second level enabled by mistake fails as well.
    if (c.behaviour)
        EXPECT_EQ(h.enabledLevels(), std::vector<std::string>{c.behaviour});
    else
        EXPECT_TRUE(h.enabledLevels().empty());
    EXPECT_EQ(h.main->XrayModeBg->activeSelf(), c.xrayButton);
    EXPECT_EQ(h.main->XrayMode->activeSelf(), c.xrayButton);
    EXPECT_EQ(h.main->Tutorial->activeSelf(), c.tutorial);
    for (auto* o :
         {h.main->cf.get(), h.main->pausebtn.get(), h.main->Dinocount.get(), h.main->canvas_.get(), h.player})
        EXPECT_TRUE(o->activeSelf()) << o->name;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelStart,
    ::testing::Values(LevelCase{0, "Level1_script", false, true}, LevelCase{1, "Lev2Script", false, true},
                      LevelCase{2, "Level3_Script", false, false}, LevelCase{3, "Level4Script", true, false},
                      LevelCase{9, "Lev10_Script", false, false}, LevelCase{10, "Lev11_Script", true, false},
                      LevelCase{12, "Lev_13_Script", false, false},
                      LevelCase{19, "Lev_20script", false, false},
                      // Outside the table: no level, the scene's buttons as they were.
                      LevelCase{20, nullptr, true, false}, LevelCase{-1, nullptr, true, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so -1 is written as "minus1".
        const int lev = info.param.lev;
        return lev < 0 ? std::string("minus") + std::to_string(-lev) : std::to_string(lev);
    });

TEST(Controller, StartShowsTheFirstGunAndTheFade) {
    Hunt h;
    h.own({1, 4, 9});
    h.prefs("SelGun", 9);
    // All guns are switched on first, so the check below proves that the start puts the others
    // away and does not merely find them off.
    for (auto* g : h.guns)
        g->setActive(true);
    h.startHunt();
    // Stored gun numbers count from 1 and the vector from 0, so the selected gun 9 is at index 8.
    for (std::size_t i = 0; i < h.guns.size(); ++i)
        EXPECT_EQ(h.guns[i]->activeSelf(), i == 8) << i;
    EXPECT_TRUE(h.main->Black_Screen->activeSelf());
    EXPECT_EQ(Script_Main::Script_Main_Reference.get(), h.main);
}

// The meter and the X-ray flag before and after a single frame.
struct MeterCase {
    const char* name;
    float fill;
    bool xray;
    float fillAfter;
    bool xrayAfter;
};

class XrayMeter : public ::testing::TestWithParam<MeterCase> {};

TEST_P(XrayMeter, DrainsOrRefillsOncePerFrame) {
    const MeterCase& c = GetParam();
    Hunt h;
    h.startHunt();
    h.meter->setFillAmount(c.fill);
    h.main->X_ray_Node = c.xray;
    h.frames(1);
    EXPECT_NEAR(h.meter->fillAmount(), c.fillAfter, 1e-6f);
    EXPECT_EQ(h.main->X_ray_Node, c.xrayAfter);
    // Chosen by the flag before the frame, not after it: the frame that empties the meter still
    // has the X-ray light, although the mode has ended by then.
    const Colour expected = c.xray ? h.main->XrayModeColor : h.main->NormalColor;
    EXPECT_EQ(h.light->get<Light>()->colour, expected);
}

// A frame takes 0.0012 or gives back 0.001. So 0.5 becomes 0.4988 or 0.501, while 0.0006 and
// 0.9995 would pass the ends and are held at 0 and 1.
INSTANTIATE_TEST_SUITE_P(Meter, XrayMeter,
                         ::testing::Values(MeterCase{"drains", 0.5f, true, 0.4988f, true},
                                           MeterCase{"refills", 0.5f, false, 0.501f, false},
                                           MeterCase{"emptiesAndEndsXray", 0.0006f, true, 0, false},
                                           MeterCase{"fullStaysFull", 1, false, 1, false},
                                           MeterCase{"nearlyFullClamps", 0.9995f, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1 / 0.0012 is 833.3, so the 834th frame is the one that empties the meter and ends the mode.
TEST(Controller, MeterDrainsFromFullInAbout834Frames) {
    Hunt h;
    h.startHunt();
    h.main->Xary_();
    int frames = 0;
    // The limit makes a meter that never empties fail the count below instead of looping for ever.
    while (h.main->X_ray_Node && frames < 2000) {
        h.frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 834);
}

// The button flips the counter xray between 0 and 1, and X-ray follows the new value. An emptied
// meter ends the mode but leaves the counter at 1, so the next press only brings it back to 0 and
// the one after that shows X-ray again.
TEST(Controller, XrayButtonNeedsTwoPressesAfterTheMeterEmptiedByItself) {
    Hunt h;
    h.startHunt();
    h.main->Xary_();
    EXPECT_TRUE(h.main->X_ray_Node);
    EXPECT_FALSE(h.main->XrayTut->activeSelf());
    // Less than the 0.0012 one frame drains, so the next frame empties it.
    h.meter->setFillAmount(0.001f);
    h.frames(1);
    EXPECT_FALSE(h.main->X_ray_Node);
    EXPECT_EQ(h.main->xray, 1);

    // Refilled so that the counter, and not an empty meter, is what keeps the next press from
    // showing X-ray.
    h.meter->setFillAmount(1);
    h.main->Xary_();
    EXPECT_FALSE(h.main->X_ray_Node);
    EXPECT_EQ(h.main->xray, 0);
    h.main->Xary_();
    EXPECT_TRUE(h.main->X_ray_Node);
    EXPECT_EQ(h.main->xray, 1);
}

TEST(Controller, APressWithAnEmptyMeterShowsXrayForOneFrame) {
    Hunt h;
    h.startHunt();
    h.meter->setFillAmount(0);
    h.main->Xary_();
    // The press itself does not look at the meter; the frame after it finds nothing left and ends
    // the mode.
    h.frames(1);
    EXPECT_FALSE(h.main->X_ray_Node);
    EXPECT_EQ(h.meter->fillAmount(), 0);
}

TEST(Controller, PauseStopsTheClockButNotTheMeter) {
    Hunt h;
    h.startHunt();
    h.main->Xary_();
    h.main->Pause_();
    EXPECT_EQ(h.w.clockScale(), 0);
    for (const char* hidden : {"Controls", "PauseButton", "Canvas", "GuiElements"})
        EXPECT_FALSE(h.hud(hidden)->activeSelf()) << hidden;
    EXPECT_TRUE(h.main->pause_screen->activeSelf());
    const float before = h.meter->fillAmount();
    h.frames(10);
    // Ten frames at 0.0012 drain 0.012 even with the clock at 0.
    EXPECT_NEAR(h.meter->fillAmount(), before - 10 * 0.0012f, 1e-5f);

    h.main->Resume_pause();
    EXPECT_EQ(h.w.clockScale(), 1);
    for (const char* shown : {"Controls", "PauseButton", "Canvas", "GuiElements"})
        EXPECT_TRUE(h.hud(shown)->activeSelf()) << shown;
    EXPECT_FALSE(h.main->pause_screen->activeSelf());
}

TEST(Controller, TheClickObeysTheInvertedSoundSetting) {
    for (int sound : {0, 1}) {
        Hunt h;
        h.prefs("sound", sound);
        h.main->Pause_();
        h.main->Resume_pause();
        h.main->Xary_();
        // A stored 0 means the sound is on: three presses give three clicks, and with 1 they give
        // none.
        EXPECT_EQ(h.clicks(), sound == 0 ? 3 : 0) << "sound " << sound;
    }
}

// One button that leaves the level, called through a member pointer, with the stored values and
// the clock expected afterwards.
struct LeaveCase {
    const char* name;
    void (Script_Main::*op)();
    int levBefore;
    int levAfter;
    int fromWinAfter; // -1: untouched
    float clockAfter;
};

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, WritesTheStoreAndTheClock) {
    const LeaveCase& c = GetParam();
    Hunt h;
    h.prefs("Lev", c.levBefore);
    // A value none of these buttons writes, so an untouched entry can be told from one set to 0 or
    // 1.
    h.prefs("FromWin", 7);
    // Starts stopped, as after a pause, so the rows show which buttons set the clock running
    // again: restart and home do, next does not.
    h.w.setClockScale(0);
    (h.main->*c.op)();
    EXPECT_EQ(h.pref("Lev"), c.levAfter);
    EXPECT_EQ(h.pref("FromWin"), c.fromWinAfter < 0 ? 7 : c.fromWinAfter);
    EXPECT_EQ(h.w.clockScale(), c.clockAfter);
    EXPECT_EQ(h.clicks(), 1);
}

// Level 19 is the last, so "next" stays there instead of storing 20, which would start no level at
// all.
INSTANTIATE_TEST_SUITE_P(Buttons, Leaving,
                         ::testing::Values(LeaveCase{"next", &Script_Main::Next_level, 5, 6, 1, 0},
                                           LeaveCase{"nextAtTheLastLevel", &Script_Main::Next_level, 19, 19,
                                                     1, 0},
                                           LeaveCase{"restart", &Script_Main::Restart_, 5, 5, 0, 1},
                                           LeaveCase{"home", &Script_Main::Home_, 5, 5, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Controller, EveryPaidVideoAddsAThousandCoins) {
    Hunt h;
    h.prefs("TCoins", 250);
    h.main->WatchAVideo_ToCoins();
    h.main->WatchAVideo_ToCoins();
    EXPECT_EQ(h.pref("TCoins"), 2250);
}

TEST(Controller, PaidVideoCoinsStopAtTheLargestStorableCount) {
    Hunt h;
    // Ten below the limit, so adding 1000 would overflow a 32-bit integer; the sum has to stop at
    // the maximum.
    h.prefs("TCoins", std::numeric_limits<std::int32_t>::max() - 10);
    h.main->WatchAVideo_ToCoins();
    EXPECT_EQ(h.pref("TCoins"), std::numeric_limits<std::int32_t>::max());
}

TEST(Controller, WatchAVideoAsksTheAdsObjectForACoinVideo) {
    Hunt h;
    SceneObject* ads = h.w.createObject("Ads");
    ads->tag = "ads";
    ads->addByTypeName("AdsScript");
    standin::calls().clear();
    h.main->watchavideo();
    EXPECT_EQ(standin::calls(), std::vector<std::string>{"AdsScript.ShowRewardBasedVideo:coins"});
}

TEST(Controller, OutcomesPutTheGunsAwayAndShowTheirScreen) {
    Hunt h;
    h.own({1, 2});
    h.startHunt();
    h.main->Levelcmp_UI();
    EXPECT_FALSE(h.guns[0]->activeSelf());
    EXPECT_TRUE(h.main->LevelCmplt_Ui->activeSelf());

    // The second outcome needs a hunt of its own, because the first has already put the guns away.
    Hunt f;
    f.own({1, 2});
    f.startHunt();
    f.main->LevelFail_Uifun();
    EXPECT_FALSE(f.guns[0]->activeSelf());
    EXPECT_TRUE(f.main->LevelEnd_->activeSelf());
}

TEST(Controller, TheDinosaurCaptionFollowsThePlayer) {
    Hunt h;
    h.startHunt();
    EXPECT_TRUE(h.main->Dino_Name->activeSelf());
    h.player->setActive(false);
    // The caption is brought into line during a frame, not at the moment the player is switched
    // off.
    h.frames(1);
    EXPECT_FALSE(h.main->Dino_Name->activeSelf());
}

} // namespace
} // namespace dh::test

/*
 * Drives the rewarded video panels in a stepped world where a fill decides when network B is ready
 * and how a video ends. A request through freecoins leaves addisp set while it waits; a finished
 * result clears it, and a skipped or failed one leaves it set. Frames must be stepped between a
 * request and its outcome, which the tests read from the ad records, the stored coins and addisp.
 * Some tests pass a result straight to HandleAdResult instead.
 */
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "ads/adsdisplay3.h"
#include "ads/adsdisplay4.h"

namespace dh::test {
namespace {

using Result = AdNetworkB::ShowResult;

long countOf(const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

// Twenty-one frames fall short of the ready value of 30 and forty-one pass it, so one request
// shows nothing at first and a video later. takeAdCalls consumes what it returns, so the second
// list holds only the later frames.
TEST(AdPanel, WaitsUntilNetworkBIsReadyAndThenShowsOnce) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": 30}})"));
    t.frames(1);
    t.panel1->freecoins();
    t.frames(20);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B show rewardedVideo"), 0);
    t.frames(20);
    const auto calls = t.takeAdCalls();
    EXPECT_EQ(countOf(calls, "B show rewardedVideo"), 1);
    EXPECT_EQ(countOf(calls, "B event rewardedVideo result finished"), 1);
}

TEST(AdPanel, NeverReadyShowsNothingAndKeepsWaiting) {
    AdsWorld t;
    t.frames(1);
    t.panel1->freecoins();
    t.frames(300);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B show rewardedVideo"), 0);
    EXPECT_TRUE(t.panel1->addisp);
    // Only the fill changes here; freecoins is not called again, so the show that follows belongs
    // to the request still waiting.
    t.b.setFill(AdsWorld::fill(R"({"B": {"ready": true}})"));
    t.frames(3);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B show rewardedVideo"), 1);
    EXPECT_FALSE(t.panel1->addisp);
}

TEST(AdPanel, EachRequestShowsThePlacementOnceWhenReady) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": true}})"));
    t.frames(1);
    t.panel1->freecoins();
    t.panel1->freecoins();
    t.frames(10);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B show rewardedVideo"), 2);
}

TEST(AdPanel, PanelTwoPaysNothing) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": true}})"));
    t.addController();
    t.frames(1);
    // With a controller present and CoinsEnabled set, a payout would have somewhere to go, so zero
    // coins comes from panel 2 itself.
    t.manager->CoinsEnabled = true;
    t.panel2->freecoins();
    t.frames(5);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B event rewardedVideo result finished"), 1);
    EXPECT_EQ(t.coins(), 0);
    EXPECT_FALSE(t.panel2->addisp);
}

TEST(AdPanel, TwoFinishedResultsAfterOneRequestPayOnce) {
    AdsWorld t;
    t.addController();
    t.frames(1);
    t.manager->CoinsEnabled = true;
    t.panel1->addisp = true;
    t.panel1->HandleAdResult(Result::Finished);
    // The first result paid 1000 and cleared addisp, so this one finds the panel disarmed and the
    // total is not 2000.
    t.panel1->HandleAdResult(Result::Finished);
    EXPECT_EQ(t.coins(), 1000);
}

TEST(AdPanel, ASkippedVideoStaysArmedAndALaterFinishedOneThroughLoadadsPays) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": true, "result": "skipped"}})"));
    t.addController();
    t.frames(1);
    t.manager->CoinsEnabled = true;
    t.panel1->freecoins();
    t.frames(5);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B event rewardedVideo result skipped"), 1);
    EXPECT_EQ(t.coins(), 0);
    EXPECT_TRUE(t.panel1->addisp);

    t.b.setFill(AdsWorld::fill(R"({"B": {"ready": true}})"));
    // No new freecoins call is made; the addisp left set by the skipped video is what lets this
    // one pay.
    t.panel1->Loadads();
    t.frames(5);
    EXPECT_EQ(t.coins(), 1000);
    EXPECT_FALSE(t.panel1->addisp);
}

TEST(AdPanel, AFailedShowPaysNothingAndStaysArmed) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": true, "result": "failed"}})"));
    t.addController();
    t.frames(1);
    t.manager->CoinsEnabled = true;
    t.panel1->freecoins();
    t.frames(3);
    EXPECT_EQ(countOf(t.takeAdCalls(), "B event rewardedVideo result failed"), 1);
    EXPECT_EQ(t.coins(), 0);
    EXPECT_TRUE(t.panel1->addisp);
}

TEST(AdPanel, PanelThreePaysCoinsWhateverCoinsEnabledHolds) {
    AdsWorld t(AdsWorld::fill(R"({"B": {"ready": true}})"));
    t.addController();
    t.manager->CoinsEnabled = false;
    // Panel 3 gets no freecoins call; it shows its video and pays by itself within the five
    // frames.
    t.w.createObject("Three")->addByTypeName("adsdisplay3");
    t.frames(5);
    EXPECT_EQ(t.coins(), 1000);
}

TEST(AdPanel, AMissingControllerPaysNothingButDisarmsAndInitialisesAgain) {
    AdsWorld t;
    t.frames(1);
    t.manager->CoinsEnabled = true;
    // Drops the start-up records, so each list compared in the loop holds just that panel's
    // initialise call.
    t.takeAdCalls();
    for (AdPanel* panel : std::initializer_list<AdPanel*>{t.panel1, t.panel2}) {
        panel->addisp = true;
        panel->HandleAdResult(Result::Finished);
        EXPECT_FALSE(panel->addisp);
        EXPECT_EQ(t.takeAdCalls(), std::vector<std::string>{"B initialise"});
    }
    EXPECT_EQ(t.coins(), 0);
}

TEST(AdPanel, PanelsOneAndFourKeepTheirObjectsAcrossSceneLoads) {
    AdsWorld t;
    t.w.createObject("Four")->addByTypeName("adsdisplay4");
    t.w.createObject("Three")->addByTypeName("adsdisplay3");
    t.frames(1);
    std::string error;
    ASSERT_TRUE(t.w.loadSceneText("Other", R"({"objects": []})", &error)) << error;
    EXPECT_TRUE(t.w.findFirstByTypeName("adsdisplay1"));
    EXPECT_TRUE(t.w.findFirstByTypeName("adsdisplay4"));
    EXPECT_FALSE(t.w.findFirstByTypeName("adsdisplay3"));
}

} // namespace
} // namespace dh::test

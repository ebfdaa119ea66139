/*
 * Checks the ad manager from start-up to payout by comparing the ordered ad records and log lines
 * that AdsWorld collects. The manager asks network A for five interstitial tiers and a rewarded
 * video; when nothing has loaded, it falls back to network B, through panel 2 for interstitials
 * and panel 1 for rewarded videos. Answers arrive in later frames, so tests step frames between a
 * call and its effect, and often empty the records first so that a comparison sees only new lines.
 * The last tests check the names and call sites by which the game reaches the manager.
 */
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "core/Contracts.h"
#include "core/SceneHelpers.h"
#include "gameplay/Script_Main.h"
#include "platform/services/AdScreen.h"

namespace dh::test {
namespace {

using Calls = std::vector<std::string>;
// Runs from most to least valuable, in the order of the requests; whole lists are compared, so a
// changed order fails just as a missing tier does.
const Calls kAllTiersRequested = {"A load interstitial Highest", "A load interstitial High", "A load interstitial Med",
                                  "A load interstitial Mid", "A load interstitial Low"};

// Takes the first list by value, so appending leaves a shared constant such as kAllTiersRequested
// as it was.
Calls concat(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AdsScript, StartUpInitialisesRequestsEveryTierAndAVideoThenAsksAgainAfterASecond) {
    AdsWorld t;
    t.frames(1);
    EXPECT_EQ(t.takeAdCalls(), concat(concat({"A initialise"}, kAllTiersRequested), {"A load rewarded", "B initialise"}));
    EXPECT_TRUE(t.manager->rewardBasedVideo);
    // This brings the count to 60 frames, one second at the fixed step; their records are dropped,
    // and the repeat request falls in the next two frames.
    t.frames(59);
    t.takeAdCalls();
    t.frames(2);
    // Nothing filled, so againRequest asks for the video once more, and only once.
    const Calls later = t.takeAdCalls();
    EXPECT_EQ(std::count(later.begin(), later.end(), "A load rewarded"), 1);
    t.frames(120);
    const Calls after = t.takeAdCalls();
    EXPECT_EQ(std::count(after.begin(), after.end(), "A load rewarded"), 0);
}

TEST(AdsScript, AgainRequestLeavesALoadedVideoAlone) {
    AdsWorld t(AdsWorld::fill(R"({"A": {"rewarded": true}})"));
    // Seventy frames run past the one-second mark, so the count of one is the start-up request
    // with no repeat after it.
    t.frames(70);
    const Calls calls = t.takeAdCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A load rewarded"), 1);
    EXPECT_TRUE(t.manager->rewardBasedVideo->isLoaded());
}

TEST(AdsScript, AFailedStartUpKeepsTheStepsItCompleted) {
    AdsWorld t;
    // The rewarded object is made before the interstitials, so it exists after this failure, while
    // the Highest tier stays null and no load is sent. Network B's initialise comes from panel 1
    // and still happens.
    t.a.failOn("createInterstitial");
    t.frames(1);
    EXPECT_EQ(t.takeAdCalls(), (Calls{"A initialise", "B initialise"}));
    EXPECT_TRUE(t.manager->rewardBasedVideo);
    EXPECT_FALSE(t.manager->HighestValueinterstitial);
    EXPECT_TRUE(t.takeLog().empty()) << "a failed start-up is silent";
    // No video was requested and againRequest was never scheduled; the rewarded handlers are on.
    t.frames(90);
    EXPECT_TRUE(t.takeAdCalls().empty());
    t.manager->rewardBasedVideo->loadAd({}, "unit");
    t.frames(1);
    EXPECT_TRUE(contains(t.takeLog(), "HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
}

struct WaterfallCase {
    const char* name;
    const char* fill;
    const char* shown; // the tier shown, or "" for none
};

class Waterfall : public ::testing::TestWithParam<WaterfallCase> {};

TEST_P(Waterfall, ShowsTheMostValuableLoadedTierAndRequestsAllFiveAgain) {
    const WaterfallCase& c = GetParam();
    AdsWorld t(AdsWorld::fill(c.fill));
    // Two frames let start-up send its requests and the answers come back before an interstitial
    // is asked for.
    t.frames(2);
    t.takeAdCalls();
    t.takeLog();
    t.manager->ShowInterstitial();
    const Calls calls = t.takeAdCalls();
    if (*c.shown) {
        // The show and the five new requests are recorded inside the ShowInterstitial call; the
        // opening and closed events come a frame later.
        EXPECT_EQ(calls, concat({std::string("A show interstitial ") + c.shown}, kAllTiersRequested));
        EXPECT_FALSE(t.panel2->addisp);
        EXPECT_FALSE(contains(t.takeLog(), "Interstitial is not ready yet"));
        t.frames(1);
        const Calls events = t.takeAdCalls();
        EXPECT_TRUE(contains(events, std::string("A event interstitial ") + c.shown + " opening"));
        EXPECT_TRUE(contains(events, std::string("A event interstitial ") + c.shown + " closed"));
    } else {
        // Network B's video that pays nothing, then the log line, then all five tiers again.
        EXPECT_EQ(calls, concat({"B initialise"}, kAllTiersRequested));
        // None of the fills makes network B ready, so panel 2's request is still waiting.
        EXPECT_TRUE(t.panel2->addisp);
        EXPECT_EQ(t.takeLog(), Calls{"Interstitial is not ready yet"});
    }
}

// StillLoading gives Highest five frames but the test runs two before showing, so it counts as
// nothing loaded. The final argument turns the name field into the test's suffix, so names must be
// unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    AdsScript, Waterfall,
    ::testing::Values(WaterfallCase{"OnlyLow", R"({"A": {"Low": true}})", "Low"},
                      WaterfallCase{"HighestAndLow", R"({"A": {"Highest": true, "Low": true}})", "Highest"},
                      WaterfallCase{"MedAndMid", R"({"A": {"Med": 1, "Mid": 1}})", "Med"},
                      WaterfallCase{"MidAndLow", R"({"A": {"Mid": true, "Low": true}})", "Mid"},
                      WaterfallCase{"StillLoading", R"({"A": {"Highest": 5}})", ""},
                      WaterfallCase{"None", "{}", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Mid and Low share a unit id, yet the fill is keyed by tier, so filling Low alone loads only the
// Low object.
TEST(AdsScript, MidAndLowLoadOneUnitThroughTwoObjects) {
    AdsWorld t(AdsWorld::fill(R"({"A": {"Low": true}})"));
    t.frames(2);
    ASSERT_TRUE(t.manager->MidValueinterstitial && t.manager->LowValueinterstitial);
    EXPECT_NE(t.manager->MidValueinterstitial, t.manager->LowValueinterstitial);
    EXPECT_EQ(t.manager->MidValueinterstitial->unitId(), t.manager->LowValueinterstitial->unitId());
    EXPECT_NE(t.manager->MedValueinterstitial->unitId(), t.manager->LowValueinterstitial->unitId());
    EXPECT_FALSE(t.manager->MidValueinterstitial->isLoaded());
    EXPECT_TRUE(t.manager->LowValueinterstitial->isLoaded());
}

TEST(AdsScript, EventsArriveAtTheStartOfALaterFrameNeverInsideTheCall) {
    AdsWorld t(AdsWorld::fill(R"({"A": {"High": 3}})"));
    // The request goes out in frame 1 and takes three frames, so High is still loading after frame
    // 3 and loaded after frame 4.
    t.frames(3);
    EXPECT_FALSE(t.manager->HighValueinterstitial->isLoaded());
    EXPECT_FALSE(contains(t.takeLog(), "HandleInterstitialLoaded event received"));
    t.frames(1);
    EXPECT_TRUE(t.manager->HighValueinterstitial->isLoaded());
    EXPECT_TRUE(contains(t.takeLog(), "HandleInterstitialLoaded event received"));
    t.manager->ShowInterstitial();
    EXPECT_TRUE(t.takeLog().empty());
    EXPECT_EQ(t.w.clockScale(), 0) << "the game's clock stops while the ad covers the screen";
    t.frames(1);
    // High is loading again (three frames); the other four answer at once.
    EXPECT_EQ(t.takeLog(), (Calls{"HandleInterstitialOpened event received", "HandleInterstitialClosed event received",
                                  "HandleInterstitialFailedToLoad event received with message: No fill",
                                  "HandleInterstitialFailedToLoad event received with message: No fill",
                                  "HandleInterstitialFailedToLoad event received with message: No fill",
                                  "HandleInterstitialFailedToLoad event received with message: No fill"}));
    EXPECT_EQ(t.w.clockScale(), 1);
}

TEST(AdsScript, ARewardedVideoWithNothingLoadedRequestsOneThenFallsBackToNetworkB) {
    AdsWorld t;
    t.frames(2);
    t.takeAdCalls();
    t.takeLog();
    t.manager->ShowRewardBasedVideo();
    // Panel 1 initialises network B only when it is not yet; it did so at its start.
    EXPECT_EQ(t.takeAdCalls(), Calls{"A load rewarded"});
    EXPECT_TRUE(t.panel1->addisp);
    EXPECT_EQ(t.takeLog(), Calls{"Reward based video ad is not ready yet"});
}

TEST(AdsScript, ALoadedVideoPlaysAndItsRewardPaysAThousandCoinsInALevel) {
    AdsWorld t(AdsWorld::fill(R"({"A": {"rewarded": true}})"));
    t.addController();
    // Starting from 40 shows that the reward is added to the balance: 40 + 1000 = 1040, although
    // the video reports 10.
    t.store->setInt("TCoins", 40);
    t.frames(2);
    t.takeAdCalls();
    t.takeLog();
    t.manager->CoinsEnabled = true;
    t.manager->ShowRewardBasedVideo();
    EXPECT_EQ(t.takeAdCalls(), Calls{"A show rewarded"});
    t.frames(1);
    EXPECT_EQ(t.coins(), 1040);
    // The next video is requested after the reward and before the closed event is recorded, and
    // the comparison holds that order.
    EXPECT_EQ(t.takeAdCalls(), (Calls{"A event rewarded opening", "A event rewarded started", "A event rewarded rewarded",
                                      "A load rewarded", "A event rewarded closed"}));
    EXPECT_TRUE(contains(t.takeLog(), "HandleRewardBasedVideoRewarded event received for 10 coins"));
}

TEST(AdsScript, AnyReportedAmountPaysExactlyAThousand) {
    AdsWorld t;
    t.addController();
    t.frames(1);
    t.manager->CoinsEnabled = true;
    for (double amount : {0.0, 7.5, 1e9}) {
        t.takeLog();
        const std::int32_t before = t.coins();
        // Calling the handler directly lets the test choose the amount; 0, 7.5 and 1e9 each add
        // 1000, ending at 3000.
        t.manager->HandleRewardBasedVideoRewarded(*t.manager->rewardBasedVideo, {"", amount, "gems"});
        EXPECT_EQ(t.coins(), before + 1000);
        const auto log = t.takeLog();
        ASSERT_FALSE(log.empty());
        // Searching backwards from position 0 can match only a prefix, which leaves the printed
        // form of the amount unchecked.
        EXPECT_EQ(log.back().rfind("HandleRewardBasedVideoRewarded event received for ", 0), 0u);
    }
    EXPECT_EQ(t.coins(), 3000);
}

// This world has neither a controller nor a menu object, so the reward finds no receiver with
// CoinsEnabled true or false.
TEST(AdsScript, ARewardWithoutItsTargetPaysNothing) {
    AdsWorld t;
    t.frames(1);
    t.manager->CoinsEnabled = true;
    t.manager->HandleRewardBasedVideoRewarded(*t.manager->rewardBasedVideo, {"", 10, "coins"});
    t.manager->CoinsEnabled = false;
    t.manager->HandleRewardBasedVideoRewarded(*t.manager->rewardBasedVideo, {"", 10, "coins"});
    EXPECT_EQ(t.coins(), 0);
}

TEST(AdsScript, TheAdObjectsSurviveSceneLoads) {
    AdsWorld t;
    t.frames(1);
    std::string error;
    ASSERT_TRUE(t.w.loadSceneText("Other", R"({"objects": [{"name": "Thing"}]})", &error)) << error;
    EXPECT_TRUE(t.w.findWithTag("ads"));
    EXPECT_TRUE(t.w.findWithTag("videoads"));
    // Comparing pointers shows that the same manager was kept, not a new one made by the load.
    EXPECT_EQ(t.w.findWithTag("ads")->get<AdsScript>(), t.manager);
}

} // namespace
} // namespace dh::test

namespace dh::test {
namespace {

// The names other folders call the ad manager by, and the menu names the ad side calls.
TEST(AdsContracts, TheManagerNamesResolveInTheRegistry) {
    namespace ads = contract::AdsScript;
    // An empty result means that no listed name failed to resolve.
    EXPECT_EQ(Contract::verify({&ads::type, &ads::CoinsEnabled, &ads::ShowInterstitial, &ads::ShowRewardBasedVideo}),
              std::vector<std::string>{});
}

TEST(AdsContracts, TheMenuNamesResolveInTheRegistry) {
    namespace menu = contract::Ui_Scripts;
    EXPECT_EQ(Contract::verify({&menu::type, &menu::once, &menu::Watch_A_Video}), std::vector<std::string>{});
}

// Goes through the game's own calls instead of the manager pointer. No frame runs between them, so
// each log holds only the line written inside the call, and watchavideo is seen to set
// CoinsEnabled.
TEST(AdsContracts, TheGamesCallSitesReachTheManager) {
    AdsWorld t;
    t.addController();
    t.frames(1);
    t.takeLog();
    showInterstitial(t.w);
    EXPECT_EQ(t.takeLog(), std::vector<std::string>{"Interstitial is not ready yet"});
    Script_Main::Script_Main_Reference->watchavideo();
    EXPECT_TRUE(t.manager->CoinsEnabled);
    EXPECT_EQ(t.takeLog(), std::vector<std::string>{"Reward based video ad is not ready yet"});
}

} // namespace
} // namespace dh::test

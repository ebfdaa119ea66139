/*
 * Plays ads in a small World and checks what the player, the game and the ad networks see of them.
 * The tests step the world in frames of 1/60 s, tap the rectangles that AdScreen lays out, then
 * read counters and event lists. An interactive screen keeps an ad up until a tap closes it,
 * whereas a non-interactive one ends it by itself. Ads shown through a network first need a fill
 * and a few frames to load.
 */
#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "platform/World.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Gui.h"
#include "platform/services/AdNetworkA.h"
#include "platform/services/AdNetworkB.h"
#include "platform/services/AdScreen.h"

namespace dh {

// Counts the taps the game itself sees.
class TapCounter : public Behaviour {
public:
    int taps = 0;
    // A tap adds one only if this object still gets its frame and the input while an ad is up.
    void onFrame() override { taps += world().input().primaryDown() ? 1 : 0; }
};
DH_REGISTER(TapCounter) {}

// What a hunt does each frame whatever the clock says: a walker's fixed step, a delayed call.
class FrameWalker : public Behaviour {
public:
    int steps = 0;
    int called = 0;
    void onFrame() override { ++steps; }
    void Called() { ++called; }
};
// Binds the method to the string that the test passes to invokeLater, so the two spellings must
// match.
DH_REGISTER(FrameWalker) { t.op("Called", &FrameWalker::Called); }

// The reference n is kept across every suspension and the loop never ends by itself, so the
// counter must live as long as the routine may be resumed.
Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_await nextFrame();
    }
}

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Screen {
    // Must stay first, because the next member's initialiser already asks it for a system.
    World w;
    AdScreen& screen = *w.system<AdScreen>();
    TapCounter* game = nullptr;
    Screen() {
        screen.setInteractive(true);
        Gui::setScreenSize({1280, 720});
        game = w.createObject("Game")->add<TapCounter>();
    }
    void frames(float seconds) {
        // Rounds to the nearest whole frame: 0.1 s gives 6, and a small float error cannot drop
        // one.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.step(kDt);
    }
    void tap(const GuiRect& r) {
        // The tap goes in between beginFrame and runFrame so that it belongs to the frame then
        // run; each call therefore also moves the world on by one frame.
        w.beginFrame(kDt);
        w.input().tap(r.centre());
        w.runFrame();
    }
    AdScreen::Layout layout() const { return AdScreen::layout(Gui::screenSize()); }
};

TEST(AdScreen, AnInterstitialCardClosesOnlyAfterAFewSecondsAndStopsTheClockAndSoundMeanwhile) {
    Screen s;
    auto& a = *s.w.system<AdNetworkA>();
    AdFill fill;
    fill.a["Highest"] = 1;
    a.setFill(fill);
    auto ad = a.createInterstitial("unit", "Highest");
    int closed = 0;
    ad->onAdClosed.subscribe([&](AdObjectA&, const AdEventArgs&) { ++closed; });
    ad->loadAd({});
    s.frames(0.1f);
    ASSERT_TRUE(ad->isLoaded());
    const double before = s.w.time();
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "a shown ad is consumed";
    s.frames(1);
    s.tap(s.layout().close);
    EXPECT_TRUE(s.screen.covering()) << "not closable yet";
    EXPECT_EQ(s.game->taps, 0) << "the game gets no input under the ad";
    EXPECT_EQ(s.w.clockScale(), 0);
    EXPECT_TRUE(s.w.system<AudioSystem>()->suspended());
    // One second has already passed, so a full closable time on top takes the card past its limit.
    s.frames(AdScreen::kCardClosableSeconds);
    s.tap(s.layout().close);
    EXPECT_FALSE(s.screen.covering());
    s.frames(0.1f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(s.w.clockScale(), 1);
    EXPECT_FALSE(s.w.system<AudioSystem>()->suspended());
    // Only the six frames after the closing count, 0.1 s in all; the tolerance of 0.02 is just
    // over one frame (0.0167 s).
    EXPECT_NEAR(s.w.time() - before, 0.1, 0.02) << "game time stood still while the card showed";
}

struct VideoCase {
    const char* name;
    float watchSeconds;
    bool skip;
    AdNetworkB::ShowResult result;
};

class Video : public ::testing::TestWithParam<VideoCase> {};

TEST_P(Video, NetworkBReportsWhatThePlayerDid) {
    const VideoCase& c = GetParam();
    Screen s;
    auto& b = *s.w.system<AdNetworkB>();
    AdFill fill;
    fill.bReady = 1;
    b.setFill(fill);
    b.initialize("1234567", true);
    s.frames(0.1f);
    ASSERT_TRUE(b.isReady());
    std::vector<AdNetworkB::ShowResult> results;
    b.show("rewardedVideo", {[&](AdNetworkB::ShowResult r) { results.push_back(r); }});
    EXPECT_FALSE(b.isReady());
    s.frames(c.watchSeconds);
    // Skip is tapped 2 s in, close half a second past the video's end.
    s.tap(c.skip ? s.layout().skip : s.layout().close);
    s.frames(0.1f);
    EXPECT_EQ(results, std::vector<AdNetworkB::ShowResult>{c.result});
    EXPECT_FALSE(s.screen.covering());
    EXPECT_EQ(s.game->taps, 0);
}

INSTANTIATE_TEST_SUITE_P(AdScreen, Video,
                         ::testing::Values(VideoCase{"Skipped", 2, true, AdNetworkB::ShowResult::Skipped},
                                           VideoCase{"Finished", AdScreen::kVideoSeconds + 0.5f, false,
                                                     AdNetworkB::ShowResult::Finished}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdScreen, AVideoCannotBeClosedBeforeItsEndAndPaysOnlyAtTheEnd) {
    Screen s;
    auto& a = *s.w.system<AdNetworkA>();
    AdFill fill;
    fill.a[RewardBasedVideoAd::kLabel] = 1;
    a.setFill(fill);
    auto video = a.rewardBasedVideo();
    std::vector<std::string> events;
    // Pointers to members let one loop subscribe to both events; name is copied into each handler
    // because the loop variable is gone by the time the handler runs.
    for (auto [event, name] : {std::pair{&AdObjectA::onAdOpening, "opening"}, {&AdObjectA::onAdClosed, "closed"}})
        ((*video).*event).subscribe([&, name = name](AdObjectA&, const AdEventArgs&) { events.push_back(name); });
    video->onAdStarted.subscribe([&](AdObjectA&, const AdEventArgs&) { events.push_back("started"); });
    video->onAdRewarded.subscribe([&](AdObjectA&, const AdEventArgs&) { events.push_back("rewarded"); });
    video->loadAd({}, "unit");
    s.frames(0.1f);
    video->show();
    s.frames(1);
    s.tap(s.layout().close);
    EXPECT_TRUE(s.screen.covering());
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "started"}));
    s.frames(AdScreen::kVideoSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "started", "rewarded"}));
    s.tap(s.layout().close);
    s.frames(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
}

// Nothing is tapped here, and each step ends one ad. The clock holds at 0 between the two and
// returns to the 0.5 set beforehand, not to 1.
TEST(AdScreen, AdsShownTogetherTakeTurnsAndTheClockComesBackOnlyAfterTheLast) {
    World w;
    auto& screen = *w.system<AdScreen>();
    w.setClockScale(0.5f);
    std::vector<std::string> closed;
    for (const char* n : {"first", "second"}) {
        AdScreen::Ad ad;
        ad.closed = [&closed, n](bool) { closed.push_back(n); };
        screen.show(std::move(ad));
    }
    w.step(kDt);
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
    EXPECT_EQ(w.clockScale(), 0);
    w.step(kDt);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(w.clockScale(), 0.5f);
}

// A phone's game stands still behind a full-screen ad, so nothing can be lost while one plays:
// in a window no behaviour, delayed call or routine runs until it closes. Headless runs end the ad on
// the next frame and the world goes on as before.
TEST(AdScreen, TheGameStandsStillBehindAnAdInAWindowOnly) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        Screen s;
        s.screen.setInteractive(window);
        auto* walker = s.w.createObject("Walker")->add<FrameWalker>();
        walker->invokeLater("Called", 0);
        s.frames(0.1f);
        ASSERT_EQ(walker->called, 1);
        int routine = 0;
        walker->startRoutine(countFrames(routine));
        // Queued before the ad is shown, so in the window case it is still due while the ad is up
        // and must be made once after the ad closes.
        walker->invokeLater("Called", 0);
        AdScreen::Ad ad;
        ad.video = true;
        s.screen.show(std::move(ad));
        // Taken after show() but before any frame, so the window case can demand that both counts
        // stay exactly the same.
        const int steps = walker->steps, turns = routine;
        s.frames(AdScreen::kVideoSeconds + 0.5f);
        if (window) {
            EXPECT_EQ(walker->steps, steps);
            EXPECT_EQ(routine, turns);
            EXPECT_EQ(walker->called, 1);
            s.tap(s.layout().close);
        }
        EXPECT_FALSE(s.screen.covering());
        const int after = walker->steps;
        s.frames(0.1f);
        EXPECT_EQ(walker->steps, after + 6) << "the game runs again once the ad is gone";
        EXPECT_EQ(walker->called, 2);
        EXPECT_GT(routine, turns + 3);
    }
}

} // namespace
} // namespace dh

#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/World.h"
#include "platform/render/Gui.h"

namespace dh {

// What covers the screen while an ad plays, for both ad networks. Headless runs end each ad on
// the frame after it was shown (a video as watched to its end). In a window the player sees it:
// an interstitial card that can be closed after a few seconds, or a video with a countdown, a skip
// control and its reward. The game's clock and sounds stop while anything covers the screen and
// the game gets no input meanwhile; in a window the game stands still behind it, as a phone's does.
// Ads shown while one covers wait their turn.
class AdScreen : public WorldSystem {
public:
    struct Ad {
        std::string network;          // "A" or "B"
        std::string title;            // e.g. "Test ad · network A · Highest"
        bool video = false;           // a video counts down and can be skipped
        std::function<void()> started;            // a video began playing
        std::function<void()> rewarded;           // a video was watched to its end
        std::function<void(bool watched)> closed; // the ad is gone; watched: a video reached its end
    };

    static constexpr float kCardClosableSeconds = 3;
    static constexpr float kVideoSeconds = 10;

    void show(Ad ad);
    bool covering() const { return current_.has_value(); }
    // The window's player watches ads; headless runs end them at once.
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool interactive() const { return interactive_; }

    // Where the controls are on a screen of this size (the window's taps and the tests use them).
    struct Layout {
        GuiRect card, close, skip, bar;
    };
    static Layout layout(Vec2 screen);

    void frameStart(World& world) override;
    void drawGui(World& world) override;
    bool holdsWorld() const override { return interactive_ && current_.has_value(); }
    int order() const override { return -20; } // ends ads before the networks deliver their events

private:
    struct Playing {
        Ad ad;
        long shownFrame = 0;
        double seconds = 0; // real time on screen
        bool begun = false;
        bool ended = false; // a video reached its end
    };
    void begin(World& world);
    void finish(World& world, bool watched);
    void play(World& world, Playing& p);

    std::optional<Playing> current_;
    std::deque<Ad> waiting_;
    bool interactive_ = false;
    bool paused_ = false; // the clock and sounds are held for the ads
    float savedClockScale_ = 1;
};

} // namespace dh

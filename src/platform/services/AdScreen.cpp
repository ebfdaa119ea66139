/*
 * Plays queued ads one at a time over the whole screen, with the game clock and audio held
 * meanwhile. An ad goes from show into waiting_, is moved to current_ by begin, advances in play
 * once per frame start, and leaves through finish, which either begins the next ad or gives the
 * clock and audio back. Headless, play ends the ad on its first call; interactive, it counts real
 * seconds and reads the taps. The hit tests in play and the drawing in drawGui share layout, so a
 * control reacts exactly where it is painted.
 */
#include "platform/services/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(AdScreen), [] { return std::make_unique<AdScreen>(); });

const Colour kBackdrop{0.07f, 0.08f, 0.11f, 1};
const Colour kCardA{0.16f, 0.42f, 0.78f, 1};
const Colour kCardB{0.55f, 0.25f, 0.70f, 1};
const Colour kWhite{1, 1, 1, 1};
const Colour kDim{1, 1, 1, 0.85f};
const Colour kPill{1, 1, 1, 0.16f};
} // namespace

// Sizes follow the shorter side, so controls keep their proportions in both orientations. On 1000
// x 2000 the unit is 1000 and the card 860 wide at x = 70; on 2000 x 1000 the 1.5 unit cap holds
// it to 1500 instead of 1720.
AdScreen::Layout AdScreen::layout(Vec2 screen) {
    const float w = screen.x, h = screen.y;
    const float unit = std::min(w, h);
    Layout l;
    const float cardW = std::min(w * 0.86f, unit * 1.5f), cardH = h * 0.62f;
    l.card = {(w - cardW) * 0.5f, h * 0.16f, cardW, cardH};
    const float button = unit * 0.09f;
    l.close = {w - button * 1.4f, button * 0.4f, button, button};
    l.skip = {w - unit * 0.36f, h - unit * 0.14f, unit * 0.3f, unit * 0.09f};
    l.bar = {0, h - unit * 0.025f, w, unit * 0.025f};
    return l;
}

void AdScreen::show(Ad ad) {
    waiting_.push_back(std::move(ad));
    if (!current_) begin(world());
}

void AdScreen::begin(World& world) {
    if (waiting_.empty()) return;
    // Just the first ad of an unbroken run saves the clock scale. When finish begins the next one
    // the scale is already 0, and saving that would leave the game stopped after the last ad.
    if (!paused_) {
        paused_ = true;
        savedClockScale_ = world.clockScale();
        world.setClockScale(0);
        if (auto* audio = world.system<AudioSystem>()) audio->setSuspended(true);
    }
    current_ = Playing{std::move(waiting_.front()), world.frame()};
    waiting_.pop_front();
}

void AdScreen::finish(World& world, bool watched) {
    // Taken out before the reset, which destroys the Playing that holds the closed callback.
    Ad ad = std::move(current_->ad);
    current_.reset();
    if (ad.closed) ad.closed(watched);
    if (!waiting_.empty()) {
        begin(world);
        return;
    }
    paused_ = false;
    world.setClockScale(savedClockScale_);
    if (auto* audio = world.system<AudioSystem>()) audio->setSuspended(false);
}

// p refers into current_, which finish empties, so nothing here may touch p after calling it.
void AdScreen::play(World& world, Playing& p) {
    if (!p.begun) {
        p.begun = true;
        if (p.ad.video && p.ad.started) p.ad.started();
    }
    // Headless, a video reports started, rewarded and closed in that order within one call.
    if (!interactive_) {
        if (p.ad.video && p.ad.rewarded) p.ad.rewarded();
        finish(world, true);
        return;
    }
    // Frame time, since the game clock's scale is 0 for as long as the ad covers.
    p.seconds += world.clock().frameTime;
    if (p.ad.video && !p.ended && p.seconds >= kVideoSeconds) {
        // Set once, so the reward is given a single time, at the tenth second and not when the
        // player closes the ad.
        p.ended = true;
        if (p.ad.rewarded) p.ad.rewarded();
    }
    Input& in = world.input();
    const Layout l = layout(Gui::screenSize());
    const bool tapped = in.primaryDown();
    const Vec2 at = in.primaryPosition();
    const bool back = in.backPressed();
    // The tap and back press are read first; clearing then keeps them from the game behind the ad.
    in.clear();
    const bool closable = p.ad.video ? p.ended : p.seconds >= kCardClosableSeconds;
    // Back does what the control on offer does: at 4 s of a video it skips and closed gets false,
    // after 10 s it closes and closed gets true. On a card at 2 s it does nothing.
    if (closable && (back || (tapped && l.close.contains(at)))) {
        finish(world, p.ended);
    } else if (p.ad.video && !p.ended && (back || (tapped && l.skip.contains(at)))) {
        finish(world, false);
    }
}

void AdScreen::frameStart(World& world) {
    if (!current_) return;
    // This also holds for an ad that finish began from the queue: begun in frame 7, it first plays
    // in frame 8.
    if (current_->shownFrame >= world.frame()) return; // shown during this frame's start: from the next one
    play(world, *current_);
}

void AdScreen::drawGui(World&) {
    if (!current_) return;
    const Playing& p = *current_;
    const Vec2 screen = Gui::screenSize();
    const Layout l = layout(screen);
    const float unit = std::min(screen.x, screen.y);
    Gui::box({0, 0, screen.x, screen.y}, kBackdrop);
    Gui::box(l.card, p.ad.network == "B" ? kCardB : kCardA, unit * 0.03f);
    const GuiRect top{l.card.x, l.card.y + l.card.height * 0.12f, l.card.width, l.card.height * 0.3f};
    Gui::label(top, "TEST AD", unit * 0.12f, kWhite, GuiAlign::Centre);
    const GuiRect middle{l.card.x, l.card.y + l.card.height * 0.45f, l.card.width, l.card.height * 0.2f};
    Gui::label(middle, p.ad.title, unit * 0.045f, kWhite, GuiAlign::Centre);
    const GuiRect bottom{l.card.x, l.card.y + l.card.height * 0.7f, l.card.width, l.card.height * 0.2f};
    const GuiRect below{0, l.card.y + l.card.height + unit * 0.02f, screen.x, unit * 0.08f};
    if (p.ad.video) {
        // At 7.2 s, 2.8 s are left: the text rounds up to 3 and the bar is 72% full.
        const double left = std::max(0.0, kVideoSeconds - p.seconds);
        Gui::label(bottom, p.ended ? "Reward earned" : "Watch to the end to earn your reward", unit * 0.04f, kDim,
                   GuiAlign::Centre);
        Gui::box(l.bar, kPill);
        Gui::box({l.bar.x, l.bar.y, l.bar.width * static_cast<float>(std::min(1.0, p.seconds / kVideoSeconds)),
                  l.bar.height},
                 kWhite);
        if (!p.ended) {
            Gui::label(below, "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s", unit * 0.04f,
                       kWhite, GuiAlign::Centre);
            Gui::box(l.skip, kPill, l.skip.height * 0.5f);
            Gui::label(l.skip, "Skip", unit * 0.045f, kWhite, GuiAlign::Centre);
        }
    } else {
        Gui::label(bottom, "Closes to the game", unit * 0.04f, kDim, GuiAlign::Centre);
    }
    const bool closable = p.ad.video ? p.ended : p.seconds >= kCardClosableSeconds;
    const Vec2 c = l.close.centre();
    const float r = l.close.width * 0.5f;
    // A card has its circle from the start, with the seconds left inside; a video's corner stays
    // bare until the X appears at its end.
    if (closable || !p.ad.video) Gui::circle(c, r, kPill);
    if (closable) {
        Gui::label(l.close, "X", unit * 0.05f, kWhite, GuiAlign::Centre);
    } else if (!p.ad.video) {
        const int left = static_cast<int>(std::ceil(kCardClosableSeconds - p.seconds));
        Gui::label(l.close, std::to_string(std::max(left, 1)), unit * 0.045f, kDim, GuiAlign::Centre);
    }
}

} // namespace dh

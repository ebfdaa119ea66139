/*
 * Checks that a tap on a web page, promo dialog or ad reaches that overlay and not the game button
 * beneath it. UnderButton builds a world whose single button fills the screen and counts its
 * presses. Each table row opens an overlay, works out where to tap and says how to tell that the
 * overlay reacted. The loop plays each row in a fresh world, then taps again if no overlay is
 * left, to show that the button still works.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Gui.h"
#include "platform/services/AdScreen.h"
#include "platform/services/PlatformPlugin.h"

namespace dh {

// Counts the presses of the button that lies under the overlays.
class UnderProbe : public Behaviour {
public:
    std::int32_t presses = 0;
    void Press() { ++presses; }
};
// The scene text names the type and its operation as strings, so both have to be registered under
// exactly these names for the button to bind.
DH_REGISTER(UnderProbe) {
    t.field("presses", &UnderProbe::presses).op("Press", &UnderProbe::Press);
}

namespace {

constexpr float dt = 1.0f / 60;
constexpr const char* kBridge = "com.kestrel.moregames.webViewClass";

// A game screen that is one big button, under whatever an overlay puts on top of it.
struct UnderButton {
    World world;
    UnderButton() {
        Log::setEcho(false);
        // The tap positions below are worked out for 1280 x 720, so the world has to be laid out
        // at that size too.
        Gui::setScreenSize({1280, 720});
        std::string error;
        // Anchors from 0 to 1 with zero size stretch Everywhere over the whole canvas, so a tap
        // that leaks through an overlay at any pixel is counted.
        const bool loaded = world.loadSceneText("under.json", R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas"},
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0], "size": [0, 0]}],
            "children": [{"name": "Everywhere", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0], "size": [0, 0]},
              {"type": "Image", "colour": [0.2, 0.2, 0.2, 1]},
              {"type": "Button", "behaviour": "UnderProbe", "operation": "Press"},
              {"type": "UnderProbe"}]}]}]})",
                                                &error);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is reported here and the constructor carries on.
        EXPECT_TRUE(loaded) << error;
        world.system<AdScreen>()->setInteractive(true);
        world.step(dt);
    }
    int presses() const { return world.findFirst<UnderProbe>()->presses; }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
    void tap(Vec2 at) {
        world.input().tap(at);
        run(2);
    }
    PlatformPlugin& plugin() { return *world.system<PlatformPlugin>(); }
    AdScreen& ads() { return *world.system<AdScreen>(); }
};

// Each overlay, tapped on one of its buttons (or beside them, on its backdrop): the overlay acts,
// the game's button under the same pixel stays unpressed.
TEST(OverlayTaps, AreTheOverlaysAloneAndNeverPressTheButtonUnderThem) {
    const Vec2 screen(1280, 720);
    struct Case {
        const char* name;
        std::function<void(UnderButton&)> show;
        std::function<Vec2(UnderButton&)> where;
        std::function<bool(UnderButton&)> acted;
    };
    // The where functions run after show, so they ask for a button's place while its overlay is
    // up.
    const Case cases[] = {
        {"web page: close",
         [](UnderButton& u) { u.plugin().callStatic(kBridge, "showWebView", {"https://page.example/"}); },
         [&](UnderButton& u) { return u.plugin().closeButton(screen).centre(); },
         [](UnderButton& u) { return !u.plugin().pageOpen(); }},
        {"web page: open in browser",
         [](UnderButton& u) { u.plugin().callStatic(kBridge, "showWebView", {"https://page.example/"}); },
         [&](UnderButton& u) { return u.plugin().openButton(screen).centre(); },
         [](UnderButton& u) {
             for (const auto& e : u.world.events())
                 if (e["kind"] == "url" && e["url"] == "https://page.example/") return true;
             // The browser is not really watched: the tap counts as acted on when the world's
             // event list holds a url event with the page's address.
             return false;
         }},
        {"web page: its backdrop",
         [](UnderButton& u) { u.plugin().callStatic(kBridge, "showWebView", {"https://page.example/"}); },
         [](UnderButton&) { return Vec2(8, 8); },
         [](UnderButton& u) { return u.plugin().pageOpen(); }},
        {"promo dialog: ok",
         [](UnderButton& u) { u.plugin().callStatic(kBridge, "showPromo", {"Title", "Nobody", "Op", "Text"}); },
         [&](UnderButton& u) { return u.plugin().closeButton(screen).centre(); },
         [](UnderButton& u) { return !u.plugin().promoOpen(); }},
        {"ad card: close",
         [](UnderButton& u) {
             u.ads().show({"A", "card", false, {}, {}, {}});
             // The cast drops a fraction of a frame, so two extra frames carry the card past the
             // moment it may be closed. The video row needs no such wait before its skip button.
             u.run(static_cast<int>(AdScreen::kCardClosableSeconds / dt) + 2);
         },
         [](UnderButton&) { return AdScreen::layout(Vec2(1280, 720)).close.centre(); },
         [](UnderButton& u) { return !u.ads().covering(); }},
        {"video ad: skip",
         [](UnderButton& u) { u.ads().show({"B", "video", true, {}, {}, {}}); },
         [](UnderButton&) { return AdScreen::layout(Vec2(1280, 720)).skip.centre(); },
         [](UnderButton& u) { return !u.ads().covering(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row starts the press count at 0 and leaves no overlay from the row
        // before.
        UnderButton u;
        c.show(u);
        u.run(1);
        u.tap(c.where(u));
        EXPECT_TRUE(c.acted(u));
        EXPECT_EQ(u.presses(), 0);
        // Once the overlay is gone, the same screen takes taps again.
        u.plugin().callStatic(kBridge, "hideWebView", {});
        u.run(1);
        // The backdrop row leaves its page open, so it is hidden by the call above. An overlay
        // still showing would rightly swallow the tap, hence the check before tapping the centre,
        // (640, 360).
        if (!u.ads().covering() && !u.plugin().pageOpen() && !u.plugin().promoOpen()) {
            u.tap(screen * 0.5f);
            EXPECT_EQ(u.presses(), 1);
        }
    }
}

} // namespace
} // namespace dh

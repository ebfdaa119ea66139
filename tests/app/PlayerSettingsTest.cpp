#include <gtest/gtest.h>

#include "app/PlayerSettings.h"
#include "core/KeyTable.h"
#include "core/PrefsKeys.h"
#include "core/TouchLayout.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

namespace {

TEST(PlayerSettings, StoredValuesAreHeldToWhatTheScreenOffers) {
    const struct {
        int look, invert, fps, text;
        float lookScale;
        bool inverted;
        int fpsCap;
        float textScale;
    } cases[] = {
        {0, 0, 0, 0, 1.0f, false, 0, 1.0f},        // a fresh store: every default
        {50, 1, 30, 125, 0.5f, true, 30, 1.25f},   // what the screen writes
        {200, 0, 60, 150, 2.0f, false, 60, 1.5f},
        {5000, 2, 45, 300, 3.0f, false, 0, 1.0f},  // hand-edited: clamped, or the default
        {-40, -1, -30, -125, 0.25f, false, 0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        std::string error;
        auto store = dh::PrefsStore::open(":memory:", &error);
        store->setInt("LookSpeed", c.look);
        store->setInt("LookInvert", c.invert);
        store->setInt("FpsCap", c.fps);
        store->setInt("TextSize", c.text);
        const auto s = dh::PlayerSettings::read(*store);
        EXPECT_FLOAT_EQ(s.lookScale, c.lookScale);
        EXPECT_EQ(s.invertLook, c.inverted);
        EXPECT_EQ(s.fpsCap, c.fpsCap);
        EXPECT_FLOAT_EQ(s.textScale, c.textScale);
    }
}

TEST(PlayerSettings, LookAndTextChangeAtOnce) {
    dh::World world;
    dh::PlayerSettings s;
    s.lookScale = 2;
    s.invertLook = true;
    s.textScale = 1.5f;
    s.apply(world);
    world.input().addLook({10, 4});
    EXPECT_EQ(world.input().look(), dh::Vec2(20, -8));
    EXPECT_FLOAT_EQ(world.system<dh::UiSystem>()->textScale(), 1.5f);

    dh::PlayerSettings{}.apply(world);
    world.input().addLook({1, 1});
    EXPECT_EQ(world.input().look(), dh::Vec2(21, -7));
}

// The layout's keys are spelt from the HUD's own control names, and every one is in the key
// table, so a save carries the layout; the stored values are held to what the editor offers.
TEST(PlayerSettings, TheControlsLayoutIsKeyedByTheHudsNamesAndHeldToTheEditorsRange) {
    dh::OnScreenControls hud;
    for (const auto& c : hud.layout({1280, 720})) {
        EXPECT_EQ(dh::keys::typeOf(dh::keys::touchX(c.name)), dh::keys::KeyType::Int) << c.name;
        EXPECT_EQ(dh::keys::typeOf(dh::keys::touchY(c.name)), dh::keys::KeyType::Int) << c.name;
    }
    EXPECT_FALSE(dh::keys::typeOf("TouchNoseX")) << "only the HUD's controls";
    EXPECT_FALSE(dh::keys::typeOf("TouchFireZ"));

    std::string error;
    auto store = dh::PrefsStore::open(":memory:", &error);
    dh::OnScreenControls::Placement p;
    p.scale = 1.3f;
    p.moved["Fire"] = {0.25f, 0.6f};
    dh::touchlayout::write(*store, p);
    EXPECT_EQ(dh::touchlayout::read(*store), p);

    const struct {
        int size, x, y;
        float scale;
        bool moved;
    } cases[] = {
        {0, 0, 0, 1.0f, false},      // a fresh store: every control in its own place
        {60, 1, 999, 0.6f, true},    // the editor's extremes
        {500, 500, 0, 1.3f, false},  // hand-edited: the size held, half a place is none
        {-20, 1000, 500, 0.6f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        store->setInt("TouchSize", c.size);
        store->setInt("TouchFireX", c.x);
        store->setInt("TouchFireY", c.y);
        const auto read = dh::touchlayout::read(*store);
        EXPECT_FLOAT_EQ(read.scale, c.scale);
        EXPECT_EQ(read.moved.contains("Fire"), c.moved);
    }
    dh::touchlayout::reset(*store);
    EXPECT_EQ(dh::touchlayout::read(*store), dh::OnScreenControls::Placement{});
}

} // namespace

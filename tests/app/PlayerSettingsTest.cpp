#include <gtest/gtest.h>

#include "app/PlayerSettings.h"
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

} // namespace

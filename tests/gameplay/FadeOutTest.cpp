/*
 * Checks that FadeOut holds its object's picture and text, fades both, and then switches the
 * object off, all on the game clock. Flash sets up the object while it is inactive, so alphas and
 * times are in place before a test activates it.
 */
#include <gtest/gtest.h>

#include "gameplay/FadeOut.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace dh {
namespace {

constexpr float dt = 0.1f;

struct Flash {
    World w;
    SceneObject* o = w.createObject("HeadHit");
    Image* image = nullptr;
    TextLabel* text = nullptr;
    FadeOut* fade = nullptr;

    Flash() {
        o->setActive(false);
        image = o->add<Image>();
        // Differs from the text's alpha of 1, so the tests can tell a fade that scales each
        // starting alpha from one that sets a common value.
        image->colour.a = 0.8f;
        text = o->add<TextLabel>();
        fade = o->add<FadeOut>();
        fade->hold = 0.5f;
        fade->seconds = 1;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
            w.step(dt);
    }
};

TEST(FadeOut, HoldsThenFadesThenTurnsItsObjectOff) {
    Flash f;
    f.o->setActive(true);
    f.run(0.4f);
    EXPECT_FLOAT_EQ(f.image->colour.a, 0.8f);
    // At 1.0 s, 0.5 s of the 1 s fade have passed after the hold, so the alphas are halved: 0.8 to
    // 0.4 and 1 to 0.5.
    f.run(0.6f); // half way through the fade
    EXPECT_NEAR(f.image->colour.a, 0.4f, 0.01f);
    EXPECT_NEAR(f.text->colour.a, 0.5f, 0.01f);
    f.run(0.6f);
    EXPECT_FALSE(f.o->activeSelf());
}

TEST(FadeOut, EveryShowingStartsAgainFromTheScenesAlpha) {
    Flash f;
    f.o->setActive(true);
    // 0.7 s into the fade, so the alphas are well down when the object is shown again; it must not
    // take those as its new start.
    f.run(1.2f);
    f.o->setActive(false);
    f.o->setActive(true);
    f.run(0.1f);
    EXPECT_FLOAT_EQ(f.image->colour.a, 0.8f);
    EXPECT_FLOAT_EQ(f.text->colour.a, 1);
}

TEST(FadeOut, APausedGameHoldsThePicture) {
    Flash f;
    f.o->setActive(true);
    f.run(1.0f);
    const float a = f.image->colour.a;
    f.w.setClockScale(0);
    // Far longer than the 0.5 s of fade still left, so any progress during the pause would show.
    f.run(5.0f);
    EXPECT_FLOAT_EQ(f.image->colour.a, a);
    EXPECT_TRUE(f.o->activeSelf());
}

} // namespace
} // namespace dh

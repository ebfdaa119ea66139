/*
 * Checks small behaviours one by one, among them counted popups, timed buttons and titles, rating
 * stars, flickering lights and turning objects, each in a bare world holding just what it needs.
 * Where activation sets a behaviour off, its object is made inactive, its fields are filled in,
 * and only then is it switched on. Time passes in the world as a test steps it, so waits do not
 * hang on the speed of the machine. The Gui screen size is shared between tests, so those that
 * change it set it back to 1280 by 720 at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/Script_Main.h"
#include "levels/Lev_Incscript.h"
#include "menus/FPSDisplay.h"
#include "menus/Lightflicker.h"
#include "menus/MainMenu_Anim.h"
#include "menus/Ratestar.h"
#include "menus/Rot_test.h"
#include "menus/Rotate_Incircle.h"
#include "menus/Tittle_Anim.h"
#include "menus/closeBtn.h"
#include "menus/popup_Time.h"
#include "menus/scalesize.h"
#include "MenuFixture.h"
#include "platform/Noise.h"
#include "platform/anim/Animator.h"
#include "platform/render/Gui.h"
#include "platform/render/Light.h"

namespace dh::test {
namespace {

// A bare world on a store in memory, for behaviours that need no scene.
class SmallTest : public MenuFixture {
protected:
    // The base runs first because it makes the store that the new world is given.
    void SetUp() override {
        MenuFixture::SetUp();
        world = std::make_unique<World>();
        world->setPrefs(store.get());
    }
    // Pass false for an object whose behaviour acts on activation, so that its fields can be set
    // before it wakes.
    SceneObject* make(const std::string& name, bool active = true) {
        SceneObject* o = world->createObject(name);
        o->setActive(active);
        return o;
    }
};

TEST_F(SmallTest, PopupTimeShowsOnEveryNthActivationAcrossItsCopies) {
    // With 3, the count goes 1, 2, 3, shows the popup and starts over, so the third and sixth
    // activations show it. With 1, 0 or a negative number the first count already reaches the
    // limit, so every activation does.
    const struct {
        std::int32_t every;
        std::vector<bool> shows;
    } cases[] = {{3, {false, false, true, false, false, true}}, {1, {true, true, true}}, {0, {true, true}},
                 {-2, {true}}};
    for (const auto& c : cases) {
        // The count is kept in the store, not in the component, so each case has to start it from
        // zero.
        store->setInt("PopupLev", 0);
        SceneObject* popup = make("Popup", false);
        SceneObject* a = make("A", false);
        SceneObject* b = make("B", false);
        for (SceneObject* o : {a, b}) {
            auto* t = o->add<popup_Time>();
            t->PopUp_me = popup;
            t->Times_pop = c.every;
        }
        for (std::size_t i = 0; i < c.shows.size(); ++i) {
            // Hidden by hand before each turn, so that the check sees what this activation did and
            // not an earlier one.
            popup->setActive(false);
            SceneObject* o = i % 2 ? b : a; // two copies share one counter
            o->setActive(true);
            EXPECT_EQ(popup->activeSelf(), c.shows[i]) << "every " << c.every << ", activation " << i + 1;
            // Switched off again so that its next turn is a real activation.
            o->setActive(false);
        }
    }
}

// A counter at the int32 limit counts as reached (it does not wrap negative): the popup shows and
// the count starts over.
TEST_F(SmallTest, PopupTimeCounterAtTheLimitShowsAndStartsOver) {
    store->setInt("PopupLev", INT32_MAX);
    SceneObject* popup = make("Popup", false);
    SceneObject* o = make("A", false);
    auto* t = o->add<popup_Time>();
    t->PopUp_me = popup;
    t->Times_pop = INT32_MAX;
    o->setActive(true);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(store->getInt("PopupLev"), 0);
}

TEST_F(SmallTest, FpsDisplayTextIsFourPercentOfAnEvenHeightAndSettlesOnTheFrameTime) {
    // The size is cut down, not rounded: 4% of 720 is 28.8 and gives 28, and 4% of 24 is 0.96 and
    // gives 0.
    const struct {
        float height;
        int size;
    } cases[] = {{1080, 43}, {1081, 43}, {720, 28}, {24, 0}, {1, 0}};
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::textHeight({1920, c.height}), c.size) << c.height;

    SceneObject* o = make("Fps");
    auto* fps = o->add<FPSDisplay>();
    EXPECT_EQ(fps->deltaTime, 0.0f);
    world->step(1.0f / 60);
    // The displayed time is smoothed and starts at zero. After one step of about 0.0167 s it is
    // still below 0.002 s, which reads as more than 500 frames a second.
    EXPECT_GT(1.0f / fps->deltaTime, 500.0f) << "the first frames read very fast";
    for (int i = 0; i < 200; ++i) world->step(1.0f / 60);
    EXPECT_EQ(fps->text(), "16.7 ms (60 fps)");
    Gui::setScreenSize({1920, 1080});
    // Emptied first, so that the last command read below comes from this draw.
    Gui::clear();
    world->drawGui();
    ASSERT_FALSE(Gui::commands().empty());
    const GuiCommand& c = Gui::commands().back();
    EXPECT_EQ(c.text, "16.7 ms (60 fps)");
    EXPECT_EQ(c.size, 43);
    EXPECT_EQ(c.rect.width, 1920);
    Gui::setScreenSize({1280, 720});
}

TEST_F(SmallTest, CloseButtonWaitsThreeSecondsAndClosingBringsBackWhatItHid) {
    SceneObject* hidden = make("Hud");
    SceneObject* panel = make("Panel", false);
    SceneObject* close = world->createObject("Close", panel);
    auto* c = panel->add<closeBtn>();
    c->Closebtn_ = close;
    c->Inactivegob = hidden;
    panel->setActive(true);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(close->activeSelf());
    // The checks fall at 2.9 and 3.1 seconds, a little to either side of three, so that rounding
    // to whole frames cannot tip them.
    runSeconds(2.9f);
    EXPECT_FALSE(close->activeSelf());
    runSeconds(0.2f);
    EXPECT_TRUE(close->activeSelf());
    c->Closebtn();
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SmallTest, TitlePlaysSixSecondsAfterEachShowing) {
    SceneObject* title = make("Title", false);
    auto* animator = title->add<Animator>();
    // The state to be played is listed second, so an animator merely resting in its first state
    // would fail the check below.
    animator->states = {{"Idle", 1, true, "", "Still"}, {"anim", 1, true, "", "Touch"}};
    title->add<Tittle_Anim>();
    title->setActive(true);
    EXPECT_EQ(animator->currentStateName(), "anim");
    // Four seconds, a new showing and five more make nine since the first showing. The animator
    // still runs, so the wait counts from the latest one, and it ends 6.1 seconds after that.
    runSeconds(4);
    title->setActive(false);
    title->setActive(true);
    runSeconds(5);
    EXPECT_TRUE(animator->enabled()) << "showing it again restarted the six seconds";
    runSeconds(1.1f);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(SmallTest, RateStarsLightTheirCountAndAllowTheStoreOnlyForFourOrFive) {
    SceneObject* complete = make("LevelComplete");
    auto* screen = complete->add<Lev_Incscript>();
    SceneObject* statics = make("Static", false);
    // The rating buttons are given no reference to the level-complete screen. This tagged object's
    // controller is what points to it, through LevelCmplt_Ui.
    statics->tag = "Static";
    auto* controller = statics->add<Script_Main>();
    controller->setEnabled(false);
    controller->LevelCmplt_Ui = complete;
    statics->setActive(true);
    std::vector<SceneObject*> stars;
    for (int i = 0; i < 5; ++i) stars.push_back(make("Star" + std::to_string(i), false));
    auto* three = make("Three")->add<Ratestar>();
    auto* five = make("Five")->add<Ratestar>();
    for (auto* r : {three, five})
        for (SceneObject* s : stars) r->Stars.push_back(s);
    three->starsgive = 3;
    five->starsgive = 5;
    // Five goes first so that three has something to undo: it must put out the last two stars, not
    // just light its own, and leave ucanrate false.
    five->RateMe();
    three->RateMe();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stars[static_cast<std::size_t>(i)]->activeSelf(), i < 3);
    EXPECT_FALSE(screen->ucanrate);
    five->RateMe();
    for (SceneObject* s : stars) EXPECT_TRUE(s->activeSelf());
    EXPECT_TRUE(screen->ucanrate);
}

TEST_F(SmallTest, PerlinNoiseIsSmoothAndLightsFlickerWithinTheirRange) {
    EXPECT_FLOAT_EQ(perlinNoise(3, 7), 0.5f) << "lattice points are the mid value";
    // Started at the opposite ends, so that the samples pull both towards the true extremes.
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = static_cast<float>(i) * 0.013f, y = static_cast<float>(i % 97) * 0.031f;
        const float n = perlinNoise(x, y);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // Compared with a point 0.001 away in x, not with the previous sample, because y falls
        // from 2.976 back to 0 every 97 samples.
        EXPECT_LT(std::abs(perlinNoise(x + 0.001f, y) - n), 0.01f) << "no jumps";
    }
    // The noise has to use a good part of its range, since a constant 0.5 would pass the
    // smoothness check.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);

    SceneObject* o = make("Lamp");
    auto* light = o->add<Light>();
    auto* flicker = o->add<Lightflicker>();
    std::vector<float> seen;
    for (int i = 0; i < 300; ++i) {
        world->step(1.0f / 60);
        seen.push_back(light->intensity);
        EXPECT_GE(light->intensity, 0.5f);
        EXPECT_LE(light->intensity, 2.5f);
    }
    EXPECT_GE(flicker->randomintensity, 0.0f);
    EXPECT_LE(flicker->randomintensity, 6.0f);
    EXPECT_EQ(flicker->mylight.get(), light);
    // A light that never changed would pass the range checks above, so a real swing is asked for
    // as well.
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end()), 0.2f);
    // A paused clock stops the flicker.
    world->setClockScale(0);
    const float held = light->intensity;
    run(30);
    EXPECT_EQ(light->intensity, held);
}

TEST_F(SmallTest, SpinnersAndCirclersTurnByTheirFixedSteps) {
    SceneObject* spinner = make("Spinner");
    spinner->add<Rot_test>();
    run(3);
    // Three frames make minus 90 degrees, which is read back as 270.
    EXPECT_NEAR(spinner->localEulerAngles().z, 270.0f, 0.01f) << "minus 30 degrees a frame about Z";

    SceneObject* axis = make("Axis");
    // The axis stands at a different height from the moon, which must keep its own y of 0 while
    // circling.
    axis->setPosition({2, 5, 2});
    SceneObject* moon = make("Moon");
    moon->setPosition({2, 0, 12});
    auto* circle = moon->add<Rotate_Incircle>();
    EXPECT_FLOAT_EQ(circle->angle_, 0.45f);
    circle->Axis_ = axis;
    // 200 frames of 0.45 degrees make a quarter turn about the vertical, so the offset from the
    // axis goes from 10 along z to 10 along x, and the moon ends at x 12, z 2.
    run(200); // 90 degrees
    EXPECT_NEAR(moon->position().x, 12, 1e-3f);
    EXPECT_NEAR(moon->position().y, 0, 1e-4f);
    EXPECT_NEAR(moon->position().z, 2, 1e-3f);
    EXPECT_NEAR(moon->eulerAngles().y, 90, 0.01f) << "it turns with the circle";

    SceneObject* sized = make("Sized");
    sized->add<scalesize>();
    // The screens differ widely in size and shape, yet the scale must come out the same on each.
    for (Vec2 screen : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768), Vec2(333, 17)}) {
        Gui::setScreenSize(screen);
        run(1);
        EXPECT_NEAR(sized->localScale().x, 30, 1e-4f);
        EXPECT_NEAR(sized->localScale().y, 25, 1e-4f);
        EXPECT_NEAR(sized->localScale().z, 25, 1e-4f);
    }
    Gui::setScreenSize({1280, 720});
}

} // namespace
} // namespace dh::test

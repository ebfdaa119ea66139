/*
 * Feeds made-up SDL events and touches through the input path and checks what can then be read
 * from Input. One half drives InputPump, which turns keys, mouse and fingers into axes, buttons,
 * look and touches in drawable pixels. The other half loads OnScreenControls from a small scene,
 * checks its layout on several screen shapes, then works its stick and buttons by touch. In both
 * halves a frame helper fixes the order of calls, with new input going in before it is processed
 * and read.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <functional>
#include <string>

#include "platform/World.h"
#include "platform/kits/controls/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/render/Gui.h"
#include "platform/window/InputPump.h"
#include "platform/window/OnScreenControls.h"

namespace dh {
namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Coordinates are in window units, which the pump scales. A which of SDL_TOUCH_MOUSEID marks an
// event that SDL made from a finger; the default 0 is treated as an ordinary mouse.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window, so 0.5, 0.25 means (640, 180) on a 1280
// by 720 drawable.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class InputPumpTest : public ::testing::Test {
protected:
    // The drawable is twice the window size, so mouse coordinates double while finger fractions
    // are multiplied by 1280 and 720. Input is declared before the pump because the pump is built
    // from it.
    InputPumpTest() : pump(in) { pump.setScale({640, 360}, {1280, 720}); }
    void frame(std::initializer_list<SDL_Event> events) {
        // Ending the previous frame first drops its one-frame state, such as presses and ended
        // touches, and leaves this frame's results readable after the call. The 0.5 passed to the
        // pump is the frame time in seconds, which sets how far held look keys turn.
        in.endFrame();
        for (const SDL_Event& e : events)
            pump.handle(e);
        pump.endFrame(0.5f);
    }
    Input in;
    InputPump pump;
};

TEST_F(InputPumpTest, AFingerIsOneTouchEvenWithSdlsMouseCopies) {
    // Both events name the same spot: 0.5, 0.25 of the drawable and window point (320, 90) doubled
    // are both (640, 180). If the copy were not told apart by its id, there would be two touches
    // and a shot.
    frame({finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
           mouseButton(SDL_BUTTON_LEFT, true, 320, 90, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, Vec2(640, 180)) << "touches are in drawable pixels";
    EXPECT_FALSE(in.held("z")) << "the finger's mouse copy fires nothing";
    frame({finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f), mouseMotion(384, 90, 32, 0, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(in.look(), Vec2(0.0f));
    EXPECT_EQ(in.touch(0).phase, Touch::Phase::Moved);
    frame({finger(SDL_FINGERUP, 77, 0.6f, 0.25f),
           mouseButton(SDL_BUTTON_LEFT, false, 384, 90, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(in.touch(0).phase, Touch::Phase::Ended);
    // An ended touch stays listed for the frame it ended in and is gone in the next.
    frame({});
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputPumpTest, TheMouseTouchesFiresAimsAndLooksUnlessTheControlsClaimIt) {
    // Window x 50 becomes 100, which is below 200 and so claimed; 320 becomes 640 and is not.
    pump.claims = [](Vec2 p) { return p.x < 200; };
    frame({mouseButton(SDL_BUTTON_LEFT, true, 320, 180)});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).id, InputPump::mouseTouch);
    EXPECT_EQ(in.touch(0).position, Vec2(640, 360));
    EXPECT_TRUE(in.held("z"));
    EXPECT_TRUE(in.held(TouchControls::FireControl));
    frame({mouseMotion(330, 170, 10, -10), mouseButton(SDL_BUTTON_RIGHT, true, 330, 170)});
    EXPECT_FLOAT_EQ(in.look().x, 10 * pump.mouseDegreesPerPixel);
    EXPECT_FLOAT_EQ(in.look().y, 10 * pump.mouseDegreesPerPixel) << "moving up looks up";
    EXPECT_TRUE(in.pressed("Aim"));
    EXPECT_EQ(in.touchCount(), 1) << "a second button is the same touch";
    frame({mouseButton(SDL_BUTTON_LEFT, false, 330, 170), mouseButton(SDL_BUTTON_RIGHT, false, 330, 170)});
    EXPECT_FALSE(in.held("z"));
    EXPECT_EQ(in.touch(0).phase, Touch::Phase::Ended);

    frame({mouseButton(SDL_BUTTON_LEFT, true, 50, 300)});
    EXPECT_FALSE(in.held("z")) << "a press on an on-screen control is the control's";
    // A claimed press still makes a touch that follows the mouse, here to (120, 600), so the
    // control can track it while the view stays still.
    frame({mouseMotion(60, 300, 10, 0)});
    EXPECT_EQ(in.look(), Vec2(0.0f));
    EXPECT_EQ(in.touch(0).position, Vec2(120, 600));
}

TEST_F(InputPumpTest, KeysMapToTheKitsAxesAndButtons) {
    frame({keyEvent(SDL_SCANCODE_W, true), keyEvent(SDL_SCANCODE_A, true), keyEvent(SDL_SCANCODE_R, true),
           keyEvent(SDL_SCANCODE_LSHIFT, true), keyEvent(SDL_SCANCODE_SPACE, true),
           keyEvent(SDL_SCANCODE_C, true)});
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    EXPECT_EQ(in.axis("Horizontal"), -1.0f);
    EXPECT_TRUE(in.pressed("Reload"));
    EXPECT_TRUE(in.pressed("Crouch"));
    EXPECT_TRUE(in.held("Fire2"));
    EXPECT_TRUE(in.held("Jump"));
    frame({keyEvent(SDL_SCANCODE_R, true, true), keyEvent(SDL_SCANCODE_D, true)});
    EXPECT_FALSE(in.pressed("Reload")) << "key repeat is not a new press";
    // C was not released, so Crouch lasts just for the frame of the key press, unlike the axes,
    // which follow a key while it is down.
    EXPECT_FALSE(in.held("Crouch"));
    EXPECT_EQ(in.axis("Horizontal"), 0.0f) << "A and D cancel";
    frame(
        {keyEvent(SDL_SCANCODE_W, false), keyEvent(SDL_SCANCODE_A, false), keyEvent(SDL_SCANCODE_D, false)});
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    // The release wrote zero once. If the pump kept writing it while no key is down, the stick's
    // 0.7 would be lost on the next frame.
    in.setAxis("Vertical", 0.7f); // the on-screen stick
    frame({});
    EXPECT_EQ(in.axis("Vertical"), 0.7f) << "released keys leave the axes to the stick";
    frame({keyEvent(SDL_SCANCODE_RIGHT, true)});
    EXPECT_FLOAT_EQ(in.look().x, pump.keyLookDegreesPerSecond * 0.5f);
}

TEST_F(InputPumpTest, EscapeAndTheAndroidBackKeyAreBackAndLosingFocusLetsGo) {
    for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        frame({keyEvent(back, true)});
        EXPECT_TRUE(in.backPressed());
        frame({keyEvent(back, false)});
        EXPECT_FALSE(in.backPressed());
    }
    // Keys, mouse button and finger all go down and get no release event, as happens when focus is
    // lost before they are let go; the focus event alone has to free them.
    frame({keyEvent(SDL_SCANCODE_W, true), keyEvent(SDL_SCANCODE_SPACE, true),
           mouseButton(SDL_BUTTON_LEFT, true, 300, 200), finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f)});
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    frame({focus});
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_FALSE(in.held("Jump"));
    EXPECT_FALSE(in.held("z"));
    for (int i = 0; i < in.touchCount(); ++i) {
        EXPECT_EQ(in.touch(i).phase, Touch::Phase::Ended);
        EXPECT_NE(in.touch(i).position, Vec2(0.0f)) << "a touch ends where it was";
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    frame({quit});
    EXPECT_TRUE(pump.quitRequested());
}

class OnScreenControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is static Gui state that at() reads, so it must be set before a control is
        // looked up.
        Gui::setScreenSize({1280, 720});
        std::string error;
        ASSERT_TRUE(world.loadSceneText(
            "hud.json", R"({"objects": [{"name": "HUD", "components": [{"type": "OnScreenControls"}]}]})",
            &error))
            << error;
        controls = world.findByName("HUD")->get<OnScreenControls>();
    }
    // Follows the stored placement, so after setPlacement it gives the moved centre. ADD_FAILURE
    // is used because gtest's fatal macros need a void function; the zero vector merely lets the
    // test go on.
    Vec2 at(const std::string& name) const {
        for (const auto& c : controls->layout(Gui::screenSize()))
            if (c.name == name) return c.centre;
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // One frame as the window runs it: input, then the controls, then the behaviours.
    void frame(const std::function<void(Input&)>& touches = {}) {
        world.beginFrame(1.0f / 60);
        // The callback may call feed itself to read look or pressed before runFrame, in which case
        // feed runs twice in this frame.
        if (touches) touches(world.input());
        controls->feed();
        world.runFrame();
    }
    World world;
    OnScreenControls* controls = nullptr;
};

TEST_F(OnScreenControlsTest, EveryControlIsOnScreenAndApartFromFourThirdsToUltrawideAndUpright) {
    const Vec2 screens[] = {{1280, 720}, {2560, 1080}, {1024, 768}, {720, 1280}, {768, 1024}, {800, 480}};
    for (Vec2 s : screens) {
        const auto layout = controls->layout(s);
        ASSERT_EQ(layout.size(), 7u);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const auto& c = layout[i];
            EXPECT_GE(c.centre.x - c.radius, 0) << c.name << " at " << s.x << "x" << s.y;
            EXPECT_GE(c.centre.y - c.radius, 0) << c.name << " at " << s.x << "x" << s.y;
            EXPECT_LE(c.centre.x + c.radius, s.x) << c.name << " at " << s.x << "x" << s.y;
            EXPECT_LE(c.centre.y + c.radius, s.y) << c.name << " at " << s.x << "x" << s.y;
            for (std::size_t j = i + 1; j < layout.size(); ++j)
                EXPECT_GT(glm::length(c.centre - layout[j].centre), c.radius + layout[j].radius)
                    << c.name << " and " << layout[j].name << " at " << s.x << "x" << s.y;
        }
    }
}

// Left in their own places, the controls keep out of the ring round the crosshair, upright too.
TEST_F(OnScreenControlsTest, TheDefaultPlacesKeepOffTheCrosshairAtEveryShape) {
    for (Vec2 s : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768), Vec2(720, 1280), Vec2(768, 1024)})
        for (const auto& k : controls->layout(s))
            EXPECT_GE(glm::length(k.centre - s * 0.5f), OnScreenControls::crosshairClear(s) + k.radius - 0.01f)
                << k.name << " at " << s.x << "x" << s.y;
}

// However a player's layout moves them, and at any size, the controls stay whole on the screen
// and out of the ring round the crosshair (those left in their own places too, at the largest
// size); a control put somewhere allowed stays exactly there.
TEST_F(OnScreenControlsTest, AMovedControlStaysOnScreenAndOffTheCrosshair) {
    const struct {
        const char* what;
        const char* control;
        // Fraction of the screen, so {0.5, 0.5} is the crosshair and values outside 0 to 1 lie off
        // the screen.
        Vec2 at;
        float scale;
    } cases[] = {
        {"on the crosshair", "Fire", {0.5f, 0.5f}, 1},
        {"just beside it", "Reload", {0.53f, 0.49f}, 1},
        {"the big stick over it", "Stick", {0.45f, 0.5f}, 1.3f},
        {"off the screen", "Aim", {1.3f, -0.2f}, 1},
        {"a tiny size past the least", "Jump", {0.01f, 0.99f}, 0.1f},
    };
    for (Vec2 s : {Vec2(1280, 720), Vec2(2560, 1080), Vec2(1024, 768)})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(s.x) + "x" + std::to_string(s.y));
            OnScreenControls::Placement p;
            p.scale = c.scale;
            p.moved[c.control] = c.at;
            for (const auto& k : controls->layout(s, p)) {
                EXPECT_GE(glm::length(k.centre - s * 0.5f), OnScreenControls::crosshairClear(s) + k.radius - 0.01f)
                    << k.name;
                EXPECT_GE(k.centre.x - k.radius, -0.01f) << k.name;
                EXPECT_GE(k.centre.y - k.radius, -0.01f) << k.name;
                EXPECT_LE(k.centre.x + k.radius, s.x + 0.01f) << k.name;
                EXPECT_LE(k.centre.y + k.radius, s.y + 0.01f) << k.name;
            }
        }
    OnScreenControls::Placement p;
    p.moved["Fire"] = {0.3f, 0.4f};
    p.scale = 1.2f;
    controls->setPlacement(p);
    EXPECT_EQ(at("Fire"), Vec2(384, 288)) << "an allowed place is kept as it is";
    // The unscaled radius is 0.12 * 720 = 86.4, and the scale of 1.2 makes it 103.68.
    EXPECT_FLOAT_EQ(controls->layout(Gui::screenSize())[1].radius, 0.12f * 720 * 1.2f);
}

TEST_F(OnScreenControlsTest, StickMovesButtonsPressAndTheRestOfTheRightSideLooks) {
    Input& in = world.input();
    const Vec2 stick = at("Stick");
    Vec2 look(0.0f);
    frame([&](Input& i) {
        i.touchBegin(1, stick);
        i.touchBegin(2, at("Fire"));
        i.touchBegin(3, {900, 200});
    });
    EXPECT_TRUE(in.held(TouchControls::FireControl)) << "the fire control stays down";
    frame([&](Input& i) {
        i.touchMove(1, stick + Vec2(500, 0)); // far past the rim: full right
        i.touchMove(3, {920, 180});
        controls->feed();
        look = i.look();
    });
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_NEAR(in.axis("Vertical"), 0.0f, 1e-6f);
    EXPECT_GT(look.x, 0);
    EXPECT_GT(look.y, 0) << "dragging up looks up";
    frame([&](Input& i) {
        i.touchEnd(1, stick);
        i.touchEnd(2, at("Fire"));
    });
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_FALSE(in.held(TouchControls::FireControl));
    EXPECT_FALSE(in.held("z"));

    bool reloaded = false, running = false;
    // feed runs twice in this frame with the same tap, so Run must flip once per touch and not
    // once per call; a second flip would switch it off again before the later checks.
    frame([&](Input& i) {
        i.tap(at("Reload"));
        i.tap(at("Run"));
        controls->feed();
        reloaded = i.pressed("Reload");
        running = i.held("Fire2");
    });
    EXPECT_TRUE(reloaded) << "pressed for the frame the finger came down in";
    EXPECT_TRUE(running) << "run is a toggle: a thumb cannot hold it and the stick";
    frame();
    frame();
    EXPECT_TRUE(in.held("Fire2"));
    frame([&](Input& i) { i.tap(at("Run")); });
    EXPECT_FALSE(in.held("Fire2"));
}

TEST_F(OnScreenControlsTest, TheMouseWorksButtonsButLooksThroughTheWindow) {
    // Starts non-zero, so the zero checked below must have been read in the callback.
    Vec2 look(1.0f);
    // A finger dragged from this same point turns the view. The pump already turns mouse motion
    // into look, so doing it here as well would count the movement twice.
    frame([&](Input& i) { i.touchBegin(InputPump::mouseTouch, {900, 200}); });
    frame([&](Input& i) {
        i.touchMove(InputPump::mouseTouch, {950, 150});
        controls->feed();
        look = i.look();
    });
    EXPECT_EQ(look, Vec2(0.0f));
    EXPECT_TRUE(controls->hits(at("Jump")));
    EXPECT_FALSE(controls->hits({900, 200}));
}

// The bullet camera hides the controls: a finger already on fire lets go, and new touches on the
// controls do nothing until the player's view is back.
TEST_F(OnScreenControlsTest, UnderACutAwayCameraTheHiddenControlsTakeNoTouches) {
    Input& in = world.input();
    world.createObject("Eye")->add<Camera>();
    SceneObject* cut = world.createObject("Cut");
    auto* camera = cut->add<Camera>();
    camera->depth = 10;
    // This flag is what hides the controls while the cut camera has the view.
    camera->hud = false;
    cut->setActive(false);
    frame([&](Input& i) { i.touchBegin(1, at("Fire")); });
    ASSERT_TRUE(in.held(TouchControls::FireControl));
    cut->setActive(true);
    // Finger 1 is still down and no end event comes, so the controls must let go because of the
    // camera change alone.
    frame();
    EXPECT_FALSE(in.held(TouchControls::FireControl)) << "the held fire control let go";
    bool jumped = true;
    frame([&](Input& i) {
        i.touchBegin(2, at("Jump"));
        i.touchBegin(3, at("Stick") + Vec2(0, -60));
        controls->feed();
        jumped = i.held("Jump");
    });
    EXPECT_FALSE(jumped);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    EXPECT_FALSE(controls->hits(at("Fire")));
    cut->setActive(false);
    // No frame runs in between: hits goes by the camera that is active now.
    EXPECT_TRUE(controls->hits(at("Fire")));
    frame([&](Input& i) { i.touchBegin(4, at("Jump")); });
    EXPECT_TRUE(in.held("Jump")) << "back in the player's view the controls work again";
}

TEST_F(OnScreenControlsTest, GoingInactiveLetsGoOfEverything) {
    Input& in = world.input();
    frame([&](Input& i) {
        // Screen y grows downwards, so 60 pixels above the stick's centre pushes it forward.
        i.touchBegin(1, at("Stick") + Vec2(0, -60));
        i.touchBegin(2, at("Jump"));
    });
    EXPECT_TRUE(in.held("Jump"));
    EXPECT_GT(in.axis("Vertical"), 0.3f);
    // No frame runs between this and the checks, so the release must happen as part of the
    // deactivation and not wait for another feed.
    controls->object()->setActive(false);
    EXPECT_FALSE(in.held("Jump"));
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

} // namespace
} // namespace dh

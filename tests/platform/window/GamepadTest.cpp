/*
 * Feeds virtual SDL pads into a GamepadPump and checks what reaches dh::Input: axes, look, and
 * held or pressed names. The tests plug a device in, set its axes and buttons, and call frame(),
 * which drains SDL's queue into the pump and then ends the pump's frame. The device index and
 * joystick handle are shared with teardown, so a test that unplugs the pad itself must reset both.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/Input.h"
#include "platform/window/GamepadPump.h"

namespace {

// A controller attached through SDL's virtual joystick driver, so the whole road runs as with a
// real pad: hot-plug event, SDL's game-controller mapping, axis and button events in the queue.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        pump = std::make_unique<dh::GamepadPump>(input);
    }
    void TearDown() override {
        // The handle is closed before its device is detached, and the pump goes while SDL is still
        // running. The guards let this work after a failed plugIn() or a pad already pulled out.
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pump.reset();
        SDL_Quit();
    }

    void plugIn() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // Delivers the queued hot-plug event, so that a test can use the pad straight after
        // plugIn().
        frame();
    }
    // One frame of the window's loop: the events SDL has queued, then the frame's end.
    void frame() {
        // Ended here and not after the pump, so that one-frame presses made below are still
        // readable when frame() returns.
        input.endFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pump->handle(e);
        pump->endFrame(0.5f);
    }
    // This only stores the value on the virtual device; SDL turns it into an event when frame()
    // polls.
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick, a, v); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }

    dh::Input input;
    std::unique_ptr<dh::GamepadPump> pump;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadTest, SticksMoveAndLookTriggersFireAndAim) {
    plugIn();
    ASSERT_EQ(pump->connected(), 1);

    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // pushed forward
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    frame();
    // SDL's stick Y grows downwards, so -32767 has to come out as +1.
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.look().x, pump->lookDegreesPerSecond * 0.5f);

    // A stick resting just off centre is at rest; letting go stops the walk.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 3000);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frame();
    // 3000 of 32767 is about 9 per cent of the travel, and it must read as exactly zero.
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
    EXPECT_EQ(input.look(), dh::Vec2(0.0f));

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame();
    EXPECT_TRUE(input.held("z"));
    EXPECT_TRUE(input.pressed("Aim"));
    // Nothing changes on the pad in this frame: the held name must last without a new event, and
    // the press must not repeat.
    frame();
    EXPECT_TRUE(input.held("z"));
    EXPECT_FALSE(input.pressed("Aim")) << "a trigger held down aims once";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN); // a virtual trigger rests at the axis' low end
    frame();
    EXPECT_FALSE(input.held("z"));
}

TEST_F(GamepadTest, ButtonsReloadJumpCrouchRunAndGoBack) {
    plugIn();
    button(SDL_CONTROLLER_BUTTON_X, true);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    frame();
    EXPECT_TRUE(input.pressed("Reload"));
    EXPECT_TRUE(input.held("Jump"));
    EXPECT_TRUE(input.pressed("Crouch"));
    EXPECT_TRUE(input.held("Fire2"));
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.pressed("NavRight")) << "the D-pad moves the menus' focus";
    EXPECT_TRUE(input.pressed("Submit")) << "and A presses the focused button";
}

TEST_F(GamepadTest, PullingThePadOutLetsGoOfWhatItHeld) {
    plugIn();
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    ASSERT_TRUE(input.held("z"));
    ASSERT_FLOAT_EQ(input.axis("Horizontal"), 1.0f);

    // The stick, trigger and A are still down here, so the removal alone has to clear them.
    // Resetting stick and device keeps TearDown from closing and detaching a second time.
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    frame();
    EXPECT_EQ(pump->connected(), 0);
    EXPECT_FALSE(input.held("z"));
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);

    plugIn(); // and back in
    EXPECT_EQ(pump->connected(), 1);
}

} // namespace

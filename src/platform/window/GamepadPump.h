#pragma once
#include <map>

#include "platform/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace dh {

class Input;

// Turns SDL game-controller events into the world's Input, as the touch controls would: the left
// stick moves ("Horizontal", "Vertical"), the right stick looks, the right trigger fires ("z"),
// the left trigger aims ("Aim"), X reloads, A jumps, B crouches, a click of the left stick or the
// left shoulder runs ("Fire2"), Back and Start are the Back key; in the menus the D-pad moves the
// focus and A presses (see UiFocus). Pads may come and go at any time.
class GamepadPump {
public:
    explicit GamepadPump(Input& input);
    ~GamepadPump();
    GamepadPump(const GamepadPump&) = delete;
    GamepadPump& operator=(const GamepadPump&) = delete;

    float lookDegreesPerSecond = 160;
    // Stick travel below this reads as rest: worn sticks never centre exactly.
    float deadZone = 0.2f;

    void handle(const SDL_Event& e);
    // After the frame's events: the sticks' move and look for this frame.
    void endFrame(float frameSeconds);
    // Lets go of everything the pads hold (focus lost, pad pulled out).
    void releaseAll();
    int connected() const { return static_cast<int>(pads_.size()); }

private:
    void button(int which, bool down);
    void trigger(bool right, float value);
    float stick(int raw) const;

    Input& input_;
    bool available_ = false;
    std::map<int, _SDL_GameController*> pads_; // by joystick instance id
    Vec2 move_{0.0f};
    Vec2 look_{0.0f};
    bool fireHeld_ = false;
    bool aimHeld_ = false;
    bool moveWasSet_ = false;
};

} // namespace dh

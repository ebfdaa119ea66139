#pragma once
#include <functional>
#include <map>
#include <set>

#include "platform/Math.h"

union SDL_Event;

namespace dh {

class Input;

// Turns SDL events into the world's Input. Fingers and the mouse become touches (SDL's mouse
// copies of fingers are ignored, so nothing counts twice; the mouse is touch 0). Escape and the
// Android Back key are the Back key. On desktop: W A S D move ("Horizontal", "Vertical"), the
// mouse looks while a button is held, the left button fires ("z"), the right one aims ("Aim"),
// R reloads, Space jumps, C crouches, Shift runs ("Fire2"), the arrow keys look too.
class InputPump {
public:
    static constexpr int mouseTouch = 0;

    explicit InputPump(Input& input) : input_(input) {}

    // Pixels of the drawable per window coordinate (high-density screens); touches are in pixels.
    void setScale(Vec2 windowSize, Vec2 drawableSize);
    // True for a point the on-screen controls own: a mouse press there is theirs, not a shot.
    std::function<bool(Vec2)> claims;
    float mouseDegreesPerPixel = 0.15f;
    float keyLookDegreesPerSecond = 120;

    // Call between World::beginFrame and runFrame: each event of the frame, then endFrame.
    void handle(const SDL_Event& e);
    void endFrame(float frameSeconds);
    // Lets go of every key, button and touch (the window lost focus).
    void releaseAll();
    bool quitRequested() const { return quit_; }

private:
    void key(int scancode, bool down, bool repeat);
    void setMove();
    Vec2 toPixels(float x, float y) const { return {x * scale_.x, y * scale_.y}; }

    Input& input_;
    Vec2 scale_{1.0f};
    Vec2 drawable_{1280.0f, 720.0f};
    std::set<int> keys_;               // scancodes held
    std::map<long long, int> fingers_; // SDL finger id -> our touch id
    int nextFinger_ = 1;
    unsigned mouseButtons_ = 0; // bit 0 left, bit 1 right
    bool mouseLooks_ = false;   // the held mouse press started outside the controls
    bool moveKeysWereHeld_ = false;
    bool quit_ = false;
};

} // namespace dh

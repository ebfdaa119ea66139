/*
 * Feeds SDL's events into Input as touches, named buttons, axes and look. handle acts on most
 * events at once, but for the move and arrow keys it only records what is down in keys_; endFrame
 * turns that record into axes and look, once per frame. fingers_ and mouseButtons_ remember which
 * touches are open, so that each begin gets one end, and releaseAll empties all three records when
 * the window loses focus.
 */
#include "platform/window/InputPump.h"

#include <SDL.h>

#include "platform/Input.h"
#include "platform/kits/controls/TouchControls.h"

namespace dh {

// With a window of 1280 x 720 and a drawable of 2560 x 1440 the scale is 2, and a click at (100,
// 50) becomes a touch at (200, 100). A window size of zero falls back to a scale of 1 instead of
// dividing by zero.
void InputPump::setScale(Vec2 windowSize, Vec2 drawableSize) {
    drawable_ = glm::max(drawableSize, Vec2(1.0f));
    scale_ = windowSize.x > 0 && windowSize.y > 0 ? drawable_ / windowSize : Vec2(1.0f);
}

void InputPump::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as shares of the window from 0 to 1, so they are multiplied
        // by the drawable's size and do not go through toPixels.
        const Vec2 p(e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y);
        const long long finger = static_cast<long long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            if (fingers_.contains(finger)) break;
            // Ids count up from 1, which leaves 0 to the mouse and gives a finger that comes back
            // a new touch.
            const int id = nextFinger_++;
            fingers_[finger] = id;
            input_.touchBegin(id, p);
        } else if (auto it = fingers_.find(finger); it != fingers_.end()) {
            if (e.type == SDL_FINGERMOTION) {
                input_.touchMove(it->second, p);
            } else {
                input_.touchEnd(it->second, p);
                fingers_.erase(it);
            }
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL repeats every finger as a mouse event; the finger itself is already a touch.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const unsigned bit = e.button.button == SDL_BUTTON_LEFT    ? 1u
                             : e.button.button == SDL_BUTTON_RIGHT ? 2u
                                                                   : 0u;
        if (!bit) break;
        const Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            if (mouseButtons_ & bit) break;
            // Both buttons share one touch: the first press begins it and settles whether the
            // mouse looks, the last release ends it. Left then right takes mouseButtons_ from 1 to
            // 3; letting go of the left leaves 2 and the touch goes on, and letting go of the
            // right gives 0 and ends it.
            if (mouseButtons_ == 0) {
                input_.touchBegin(mouseTouch, p);
                mouseLooks_ = !(claims && claims(p));
            }
            mouseButtons_ |= bit;
            if (mouseLooks_) {
                if (bit == 1u)
                    TouchControls::holdFireControl(input_, true);
                else
                    input_.press("Aim");
            }
        } else {
            if (!(mouseButtons_ & bit)) break;
            mouseButtons_ &= ~bit;
            if (bit == 1u) TouchControls::holdFireControl(input_, false);
            if (mouseButtons_ == 0) {
                input_.touchEnd(mouseTouch, p);
                mouseLooks_ = false;
            }
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || mouseButtons_ == 0) break;
        input_.touchMove(mouseTouch,
                         toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        // Relative motion stays in window units. At 0.15 degrees per unit, 20 to the right turns 3
        // degrees; y is negated because SDL counts it downwards.
        if (mouseLooks_)
            input_.addLook({static_cast<float>(e.motion.xrel) * mouseDegreesPerPixel,
                            -static_cast<float>(e.motion.yrel) * mouseDegreesPerPixel});
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
        break;
    default:
        break;
    }
}

void InputPump::key(int scancode, bool down, bool repeat) {
    // Auto-repeat is dropped, so holding R or C presses once.
    if (repeat) return;
    if (down)
        keys_.insert(scancode);
    else
        keys_.erase(scancode);
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        if (down) input_.pressBack();
        break;
    case SDL_SCANCODE_R:
        if (down) input_.press("Reload");
        break;
    case SDL_SCANCODE_C:
        if (down) input_.press("Crouch");
        break;
    case SDL_SCANCODE_SPACE:
        input_.setHeld("Jump", down);
        break;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        // Read from keys_ after the update above, so letting go of one Shift while the other is
        // still down keeps the button held.
        input_.setHeld("Fire2", keys_.contains(SDL_SCANCODE_LSHIFT) || keys_.contains(SDL_SCANCODE_RSHIFT));
        break;
    default:
        break;
    }
}

// Opposite keys cancel: A and D together give 0, W and D give (1, 1). When the last key goes up,
// the zeros are written one time to stop the movement.
void InputPump::setMove() {
    auto held = [this](int s) { return keys_.contains(s) ? 1.0f : 0.0f; };
    const float x = held(SDL_SCANCODE_D) - held(SDL_SCANCODE_A);
    const float y = held(SDL_SCANCODE_W) - held(SDL_SCANCODE_S);
    const bool any = x != 0 || y != 0;
    // Only while keys are down (and once after), so the on-screen stick keeps the axes otherwise.
    if (any || moveKeysWereHeld_) {
        input_.setAxis("Horizontal", x);
        input_.setAxis("Vertical", y);
    }
    moveKeysWereHeld_ = any;
}

void InputPump::endFrame(float frameSeconds) {
    setMove();
    auto held = [this](int s) { return keys_.contains(s) ? 1.0f : 0.0f; };
    const Vec2 look(held(SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_LEFT),
                    held(SDL_SCANCODE_UP) - held(SDL_SCANCODE_DOWN));
    // Scaled by the frame's length to turn at the same speed at any frame rate: 120 degrees per
    // second over 1/60 s is 2 degrees.
    if (look != Vec2(0.0f)) input_.addLook(look * keyLookDegreesPerSecond * frameSeconds);
}

void InputPump::releaseAll() {
    // Cleared before setMove, which then sees no key down and puts the axes back to zero if keys
    // had been moving them.
    keys_.clear();
    setMove();
    input_.setHeld("Jump", false);
    input_.setHeld("Fire2", false);
    input_.setHeld("z", false);
    input_.setHeld(TouchControls::FireControl, false);
    // Touches end where they last were, so nothing reads the release as a tap somewhere else.
    auto end = [this](int id) {
        for (int i = 0; i < input_.touchCount(); ++i)
            if (input_.touch(i).id == id) input_.touchEnd(id, input_.touch(i).position);
    };
    for (const auto& [finger, id] : fingers_)
        end(id);
    // With its entry gone, a finger still on the glass is ignored until it goes down anew;
    // clearing mouseButtons_ does the same for a late mouse release.
    fingers_.clear();
    if (mouseButtons_) end(mouseTouch);
    mouseButtons_ = 0;
    mouseLooks_ = false;
}

} // namespace dh

/*
 * Turns SDL controller events into the game's named controls. handle opens and closes pads and
 * keeps the latest stick positions; triggers and buttons go to Input at once, while endFrame
 * passes the sticks on once per frame. The sticks are stored because SDL reports an axis only when
 * it changes, so a stick held still sends nothing. All connected pads share one set of stick and
 * trigger states, which releaseAll clears when the last pad goes.
 */
#include "platform/window/GamepadPump.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/UiFocus.h"

namespace dh {

namespace {
// A trigger counts as pulled past half its travel, with a little hysteresis against chatter.
constexpr float kTriggerDown = 0.5f;
constexpr float kTriggerUp = 0.35f;
} // namespace

GamepadPump::GamepadPump(Input& input) : input_(input) {
    // On failure the game runs on without controllers: handle ignores every event, so the sticks
    // stay at zero and endFrame sends nothing.
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!available_) Log::line(std::string("gamepad: controllers unavailable: ") + SDL_GetError());
}

GamepadPump::~GamepadPump() {
    // Pads are closed while the subsystem is still running, and it is only quit if it was started
    // here.
    for (const auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

float GamepadPump::stick(int raw) const {
    // SDL's range is -32768 to 32767, so the lowest value would fall just below -1 without the
    // clamp. With a dead zone of 0.2, for example, 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < deadZone) return 0;
    // Rescaled past the dead zone, so small deflections still give small moves.
    return std::copysign((std::fabs(v) - deadZone) / (1 - deadZone), v);
}

void GamepadPump::handle(const SDL_Event& e) {
    if (!available_) return;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // In an added event, which is a device index; in a removed event it is the instance
            // id. The map is keyed by the instance id so that removal finds the pad.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.emplace(id, pad).second) {
                const char* name = SDL_GameControllerName(pad);
                Log::line(std::string("gamepad: connected ") + (name ? name : "a controller"));
            } else {
                // This pad is already in the map. SDL counts opens, so this close only gives back
                // the extra one.
                SDL_GameControllerClose(pad);
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::line("gamepad: disconnected");
            // Whatever that pad held must not stay held.
            if (pads_.empty()) releaseAll();
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            move_.x = stick(e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's vertical axes grow downwards; the sign is turned so that up is positive.
            move_.y = -stick(e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            look_.x = stick(e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            look_.y = -stick(e.caxis.value);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            trigger(false, e.caxis.value / 32767.0f);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            trigger(true, e.caxis.value / 32767.0f);
            break;
        default:
            break;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    default:
        break;
    }
}

void GamepadPump::trigger(bool right, float value) {
    bool& held = right ? fireHeld_ : aimHeld_;
    // Between the two thresholds the state stays as it was: a pull to 0.6 sets it, easing back to
    // 0.4 keeps it, and 0.3 lets go. Only a change goes on to Input, so one long pull toggles aim
    // once.
    const bool now = held ? value > kTriggerUp : value > kTriggerDown;
    if (now == held) return;
    held = now;
    if (right)
        input_.setHeld("z", now);
    else if (now)
        input_.press("Aim"); // the aim control toggles, as a tap on it does
}

void GamepadPump::button(int which, bool down) {
    switch (which) {
    case SDL_CONTROLLER_BUTTON_X:
        if (down) input_.press("Reload");
        break;
    case SDL_CONTROLLER_BUTTON_A:
        input_.setHeld("Jump", down);
        if (down) input_.press(UiFocus::Submit);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        if (down) input_.press(UiFocus::Up);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        if (down) input_.press(UiFocus::Down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        if (down) input_.press(UiFocus::Left);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        if (down) input_.press(UiFocus::Right);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        if (down) input_.press("Crouch");
        break;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        input_.setHeld("Fire2", down);
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
        if (down) input_.pressBack();
        break;
    default:
        break;
    }
}

void GamepadPump::endFrame(float frameSeconds) {
    // Only while the stick is out (and once after), so keys and the on-screen stick keep the axes
    // otherwise.
    const bool moving = move_ != Vec2(0.0f);
    // The one extra pass after the stick returns writes zeros; without it the axes would keep
    // their last deflection.
    if (moving || moveWasSet_) {
        input_.setAxis("Horizontal", move_.x);
        input_.setAxis("Vertical", move_.y);
    }
    moveWasSet_ = moving;
    // Scaled by the frame's length, so the turning speed does not depend on the frame rate.
    if (look_ != Vec2(0.0f)) input_.addLook(look_ * lookDegreesPerSecond * frameSeconds);
}

void GamepadPump::releaseAll() {
    // moveWasSet_ is left alone, so the next endFrame still writes the zeros if the stick was out.
    move_ = look_ = Vec2(0.0f);
    if (fireHeld_) input_.setHeld("z", false);
    fireHeld_ = aimHeld_ = false;
    input_.setHeld("Jump", false);
    input_.setHeld("Fire2", false);
}

} // namespace dh

#pragma once
#include <string_view>

#include "platform/Input.h"

namespace dh {

// The names of the on-screen touch controls' axes and buttons, as dh::Input knows them. The
// controls feed them (and sim scripts and the bot do the same); behaviours read them here.
struct TouchControls {
    // Axes, -1..1.
    static constexpr std::string_view Horizontal = "Horizontal";
    static constexpr std::string_view Vertical = "Vertical";
    static constexpr std::string_view Fire1 = "Fire1";
    // Buttons.
    static constexpr std::string_view FireButton = "z";  // held: keep firing
    // Held while the HUD's fire control is down: the game runs its gun's auto-fire driver then.
    // The control also presses FireButton once as it goes down, for a shot at once.
    static constexpr std::string_view FireControl = "Shoot";
    static constexpr std::string_view Reload = "Reload"; // pressed this frame
    static constexpr std::string_view Aim = "Aim";       // pressed this frame: toggles the zoom
    static constexpr std::string_view Crouch = "Crouch"; // pressed this frame: toggles crouching
    static constexpr std::string_view Jump = "Jump";     // held
    static constexpr std::string_view Run = "Fire2";     // held

    // The fire axis counts as pulled above this.
    static constexpr float fireAxisThreshold = 0.1f;

    // The fire control going down (a shot now, then the game's repeat) or up.
    static void holdFireControl(Input& in, bool down) {
        if (down) in.press(FireButton);
        in.setHeld(FireControl, down);
    }

    // True while the fire button is held or the fire axis is pulled.
    static bool firing(const Input& in) { return in.held(FireButton) || in.axis(Fire1) > fireAxisThreshold; }
};

} // namespace dh

#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Gui.h"

namespace dh {

// The on-screen touch controls of the gameplay HUD: a move stick ("Horizontal", "Vertical") at
// the bottom left with crouch and run above it, the fire control at the right edge with reload,
// aim and jump around it, all above `clearBelow` of the screen's height (the gun in hand fills
// the corner below), and a look area over the rest of the right-hand side. Laid out from the
// screen's shorter side, so they keep their size and stay on screen from 4:3 to 21:9 and upright.
// The mouse (touch 0) works the buttons and the stick; its looking is the window's. The window
// feeds the controls each frame right after its own input, before any behaviour runs, so a press
// counts for the whole frame. Under a cut-away camera (Camera::cutaway) they are not drawn and
// take no touches.
class OnScreenControls : public Component {
public:
    float opacity = 0.85f;
    float lookSpeed = 1; // 1: a drag across the screen's height turns 110 degrees
    bool showRun = true;
    bool showCrouch = true;
    bool showJump = true;
    float clearBelow = 0.6f; // share of the height under which the right-hand controls stay clear

    struct Control {
        std::string name; // "Stick", "Fire", "Reload", "Aim", "Jump", "Crouch", "Run"
        Vec2 centre{0.0f};
        float radius = 0;
    };
    // The player's own layout: every control's size, and the controls moved from their places, by
    // name, with their centres as shares of the screen's width and height (so a layout carries
    // from one screen shape to another).
    struct Placement {
        float scale = 1;
        std::map<std::string, Vec2> moved;
        bool operator==(const Placement&) const = default;
    };
    // The largest size still leaves the controls' own places clear of the crosshair in landscape.
    static constexpr float minScale = 0.6f, maxScale = 1.3f;
    void setPlacement(Placement placement) { placement_ = std::move(placement); }
    const Placement& placement() const { return placement_; }

    // Where each control sits on a screen of this size.
    std::vector<Control> layout(Vec2 screen) const;
    // The same for any placement: a moved control is kept whole on the screen and clear of the
    // crosshair at the screen's middle, wherever it was put.
    std::vector<Control> layout(Vec2 screen, const Placement& placement) const;
    // Radius round the screen's middle that no control reaches into, on a screen of this size.
    static float crosshairClear(Vec2 screen);
    // True when a point is on one of the controls.
    bool hits(Vec2 point) const;
    bool running() const { return run_; }

    // Turns this frame's touches into axes, buttons and look.
    void feed();

    void onDrawGui() override;
    void onDeactivate() override;

private:
    enum class Grab { None, Stick, Look, Button };
    struct Held {
        Grab grab = Grab::None;
        std::string control;
        Vec2 last{0.0f};
    };
    const Control* at(const std::vector<Control>& controls, Vec2 p) const;
    void press(const std::string& control, bool down);
    void release(Held& h);
    void letGo();

    Placement placement_;
    std::map<int, Held> held_; // by touch id
    Vec2 stickOffset_{0.0f};
    bool stickWasSet_ = false;
    bool run_ = false;
};

} // namespace dh

/*
 * Places the touch controls, turns touches into input and draws the result. layout works out the
 * positions afresh from the screen size, the placement and the show flags, and feed, hits and
 * onDrawGui all use it, so what is drawn is what can be touched. feed decides what a touch grabs
 * when it begins and keeps that in held_ until the touch ends, so a thumb may slide off a button
 * without losing it. Drawing only reads held_, stickOffset_ and run_, which feed keeps up to date.
 */
#include "platform/window/OnScreenControls.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/kits/controls/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/window/InputPump.h"

namespace dh {

DH_REGISTER(OnScreenControls) {
    // The player's placement is not among these fields; it comes in through setPlacement.
    t.field("opacity", &OnScreenControls::opacity)
        .field("lookSpeed", &OnScreenControls::lookSpeed)
        .field("showRun", &OnScreenControls::showRun)
        .field("showCrouch", &OnScreenControls::showCrouch)
        .field("showJump", &OnScreenControls::showJump)
        .field("clearBelow", &OnScreenControls::clearBelow);
}

std::vector<OnScreenControls::Control> OnScreenControls::layout(Vec2 screen) const {
    return layout(screen, placement_);
}

// A tenth of the shorter side: 108 pixels on a 1920 x 1080 screen.
float OnScreenControls::crosshairClear(Vec2 screen) {
    return 0.1f * std::max(1.0f, std::min(screen.x, screen.y));
}

std::vector<OnScreenControls::Control> OnScreenControls::layout(Vec2 screen, const Placement& placement) const {
    // The floor of 1 keeps sizes above zero on an empty screen. The player's scale changes the
    // radii but not the margin or gap: at 1920 x 1080 and scale 1 the margin is 64.8, the gap
    // 32.4, and the radii are 162 for the stick, 129.6 for fire and 70.2 for the small buttons.
    const float u = std::max(1.0f, std::min(screen.x, screen.y));
    const float k = std::clamp(placement.scale, minScale, maxScale);
    const float margin = 0.06f * u, gap = 0.03f * u;
    const float stickR = 0.15f * u * k, fireR = 0.12f * u * k, smallR = 0.065f * u * k;
    const Vec2 stick(margin + stickR, screen.y - margin - stickR);
    // The right thumb's cluster stays above `clearBelow`: the gun in hand fills the corner below it.
    const float bottom = std::min(screen.y * std::clamp(clearBelow, 0.0f, 1.0f), screen.y - margin);
    // At 1920 x 1080 with clearBelow 0.6, bottom is 648 and fire sits at (1725.6, 486). The max
    // stops a small clearBelow from pushing it off the top.
    const Vec2 fire(screen.x - margin - fireR, std::max(bottom - gap - fireR, margin + fireR));
    // The small buttons sit on a quarter circle up and left of the fire button, for the same thumb.
    auto around = [&](float degrees) {
        // 0 degrees is left of the fire button and 90 straight above it, y growing downwards. The
        // distance leaves one gap between the two edges.
        const float a = glm::radians(degrees);
        return fire + Vec2(-std::cos(a), -std::sin(a)) * (fireR + smallR + gap);
    };
    // A place of the quarter circle inside the ring round the crosshair (an upright screen brings
    // its first one near the middle) is given up for the next one up the column over the circle's top.
    const Vec2 middle = screen * 0.5f;
    Vec2 column = around(90);
    // Without Jump the column starts one step lower, so the first step up in place lands exactly
    // on the free top.
    if (!showJump) column.y += 2 * smallR + gap; // the circle's top itself is free
    auto place = [&](float degrees) {
        // On an upright 1080 x 1920 screen Reload's own place is (653.4, 990), about 117 from the
        // middle where 178.2 is needed, so it moves to (885.6, 585), one step above Jump. Aim,
        // about 226 away, stays.
        const Vec2 p = around(degrees);
        if (glm::length(p - middle) >= crosshairClear(screen) + smallR) return p;
        column.y -= 2 * smallR + gap;
        return column;
    };
    const float above = -stickR - smallR - gap;
    // Stick must stay first, since feed takes controls.front() for it. Braced lists are evaluated
    // left to right, so Reload gets the lower column place if both buttons have to move.
    std::vector<Control> c = {{"Stick", stick, stickR}, {"Fire", fire, fireR}, {"Reload", place(0), smallR},
                              {"Aim", place(45), smallR}};
    if (showJump) c.push_back({"Jump", around(90), smallR});
    if (showCrouch) c.push_back({"Crouch", stick + Vec2(-stickR * 0.3f, above), smallR});
    if (showRun) c.push_back({"Run", stick + Vec2(stickR * 0.72f, above), smallR});
    // Goes through the controls present, so a saved position for a hidden control or an unknown
    // name has no effect.
    for (Control& control : c) {
        const auto moved = placement.moved.find(control.name);
        if (moved == placement.moved.end()) continue;
        control.centre = moved->second * screen;
        // Never over the crosshair: pushed straight out from the middle (toward its own side of
        // the screen when it sits exactly there).
        const float clear = crosshairClear(screen) + control.radius;
        Vec2 out = control.centre - middle;
        if (glm::length(out) < 1e-3f) out = Vec2(control.centre.x < middle.x ? -1.0f : 1.0f, 0.0f);
        // A small button put exactly in the middle of a 1920 x 1080 screen goes to x = 960 + 178.2
        // = 1138.2.
        if (glm::length(out) < clear) control.centre = middle + glm::normalize(out) * clear;
        // Whole on the screen.
        const float r = std::min(control.radius, std::min(screen.x, screen.y) / 2);
        // This cannot bring a control back over the crosshair: the largest radius is 0.195 of the
        // shorter side, so the clamp leaves at least 0.305 of it to the middle, and the ring needs
        // 0.295. Capping r at half the shorter side keeps the lower bound from passing the upper.
        control.centre = glm::clamp(control.centre, Vec2(r), screen - Vec2(r));
    }
    return c;
}

// The first match in layout order wins where targets overlap. The result points into the vector
// passed in and must not outlive it.
const OnScreenControls::Control* OnScreenControls::at(const std::vector<Control>& controls, Vec2 p) const {
    for (const Control& c : controls)
        // Touch targets a little larger than they look: thumbs are not precise.
        if (glm::length(p - c.centre) <= c.radius * 1.15f) return &c;
    return nullptr;
}

bool OnScreenControls::hits(Vec2 point) const {
    return !Camera::cutaway(world()) && at(layout(Gui::screenSize()), point) != nullptr;
}

// Fire and Jump follow the finger down and up, so they are handled before the early return; the
// rest act on the press alone.
void OnScreenControls::press(const std::string& control, bool down) {
    Input& in = world().input();
    if (control == "Fire")
        TouchControls::holdFireControl(in, down);
    else if (control == "Jump")
        in.setHeld("Jump", down);
    else if (!down)
        return;
    else if (control == "Reload")
        in.press("Reload");
    else if (control == "Aim")
        in.press("Aim");
    else if (control == "Crouch")
        in.press("Crouch");
    else if (control == "Run") {
        // Run is a switch: one tap turns it on and the next one off, whatever the finger does in
        // between.
        run_ = !run_;
        in.setHeld("Fire2", run_);
    }
}

void OnScreenControls::release(Held& h) {
    // Needs h.control, so it comes before the reset. A look grab has nothing to undo.
    if (h.grab == Grab::Button) press(h.control, false);
    if (h.grab == Grab::Stick) stickOffset_ = Vec2(0.0f);
    h = Held{};
}

void OnScreenControls::feed() {
    // Hidden under a cut-away camera: nothing held, no touch taken.
    if (Camera::cutaway(world())) return letGo();
    Input& in = world().input();
    const Vec2 screen = Gui::screenSize();
    const std::vector<Control> controls = layout(screen);
    const Control& stick = controls.front();
    std::map<int, bool> seen;
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.touch(i);
        seen[t.id] = true;
        // Makes an entry for each touch, even one that grabs nothing; the sweep below removes
        // those again.
        Held& h = held_[t.id];
        if (t.phase == Touch::Phase::Began && h.grab == Grab::None) {
            // Controls are tried before the look area, which is the right 60% of the width. The
            // mouse is left out of it because InputPump already turns its motion into look.
            if (const Control* c = at(controls, t.position)) {
                h.grab = c->name == "Stick" ? Grab::Stick : Grab::Button;
                h.control = c->name;
                if (h.grab == Grab::Button) press(c->name, true);
            } else if (t.position.x > screen.x * 0.4f && t.id != InputPump::mouseTouch) {
                h.grab = Grab::Look;
            }
            h.last = t.position;
        }
        if (h.grab == Grab::Stick) {
            // Measured in stick radii and cut to length 1: with a radius of 162, a thumb 81 pixels
            // to the right gives (0.5, 0), and one beyond the rim gives full tilt in its
            // direction.
            Vec2 d = (t.position - stick.centre) / stick.radius;
            if (glm::length(d) > 1.0f) d = glm::normalize(d);
            stickOffset_ = d;
        } else if (h.grab == Grab::Look) {
            // Degrees per pixel: on a screen 1080 high a drag of 108 pixels turns 11 degrees at
            // lookSpeed 1.
            const float k = 110.0f / std::max(1.0f, screen.y) * lookSpeed;
            const Vec2 move = t.position - h.last;
            in.addLook({move.x * k, -move.y * k});
        }
        h.last = t.position;
        // Comes after the last movement has been counted. It resets the grab to None, so the sweep
        // drops the entry.
        if (t.phase == Touch::Phase::Ended) release(h);
    }
    // A touch can also vanish from the list without an Ended phase; its button or stick is let go
    // here, or it would stay held.
    for (auto it = held_.begin(); it != held_.end();) {
        if (!seen.contains(it->first)) {
            release(it->second);
            it = held_.erase(it);
        } else if (it->second.grab == Grab::None) {
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    const bool set = stickOffset_ != Vec2(0.0f);
    // Written while the stick is off centre and one time after it returns, which leaves the axes
    // to other input the rest of the time. Vertical is negated because screen y grows downwards.
    if (set || stickWasSet_) {
        in.setAxis("Horizontal", stickOffset_.x);
        in.setAxis("Vertical", -stickOffset_.y);
    }
    stickWasSet_ = set;
}

void OnScreenControls::onDeactivate() {
    letGo();
}

// Centres the axes itself, because the feed that would have written the closing zeros may not
// come. run_ is kept.
void OnScreenControls::letGo() {
    for (auto& [id, h] : held_)
        release(h);
    held_.clear();
    if (stickWasSet_) {
        world().input().setAxis("Horizontal", 0);
        world().input().setAxis("Vertical", 0);
        stickWasSet_ = false;
    }
}

void OnScreenControls::onDrawGui() {
    const Vec2 screen = Gui::screenSize();
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    auto pressed = [this](const std::string& name) {
        // Any finger on a control lights it; Run also stays lit while it is switched on.
        for (const auto& [id, h] : held_)
            if (h.control == name) return true;
        return name == "Run" && run_;
    };
    // Every control has a dark backing and a dark edge round its light ring, so it reads on snow
    // as well as on grass and sand.
    auto ring = [a](const Control& c, float alpha) {
        const float w = std::max(2.0f, c.radius * 0.05f);
        Gui::circle(c.centre, c.radius + w, {0, 0, 0, 0.4f * a}, w * 2);
        Gui::circle(c.centre, c.radius, {1, 1, 1, alpha * a}, w);
    };
    for (const Control& c : layout(screen)) {
        const bool down = pressed(c.name);
        if (c.name == "Stick") {
            Gui::circle(c.centre, c.radius, {0.04f, 0.05f, 0.06f, 0.4f * a});
            ring(c, 0.7f);
            // At full tilt the knob's rim reaches 0.55 + 0.42 = 0.97 of the radius, just inside
            // the ring.
            const Vec2 knob = c.centre + stickOffset_ * c.radius * 0.55f;
            Gui::circle(knob, c.radius * 0.42f + 2, {0, 0, 0, 0.35f * a});
            Gui::circle(knob, c.radius * 0.42f, {1, 1, 1, (down ? 0.8f : 0.6f) * a});
            continue;
        }
        const bool fire = c.name == "Fire";
        const Colour fill = fire ? Colour{0.78f, 0.16f, 0.1f, (down ? 0.9f : 0.7f) * a}
                                 : Colour{0.04f, 0.05f, 0.06f, (down ? 0.75f : 0.55f) * a};
        Gui::circle(c.centre, c.radius, fill);
        ring(c, down ? 0.95f : 0.75f);
        if (fire) {
            // A crosshair: ring and four ticks.
            const float r = c.radius * 0.42f, w = std::max(2.0f, c.radius * 0.06f);
            Gui::circle(c.centre, r, {1, 1, 1, 0.9f * a}, w);
            // Each tick runs from 0.7 to 1.5 times r and so crosses the ring; the tips end at 0.63
            // of the button's radius.
            Gui::box({c.centre.x - w / 2, c.centre.y - r * 1.5f, w, r * 0.8f}, {1, 1, 1, 0.9f * a});
            Gui::box({c.centre.x - w / 2, c.centre.y + r * 0.7f, w, r * 0.8f}, {1, 1, 1, 0.9f * a});
            Gui::box({c.centre.x - r * 1.5f, c.centre.y - w / 2, r * 0.8f, w}, {1, 1, 1, 0.9f * a});
            Gui::box({c.centre.x + r * 0.7f, c.centre.y - w / 2, r * 0.8f, w}, {1, 1, 1, 0.9f * a});
            continue;
        }
        std::string label = c.name == "Reload" ? "RELOAD" : c.name == "Crouch" ? "CROUCH" : c.name;
        std::transform(label.begin(), label.end(), label.begin(),
                       [](unsigned char ch) { return std::toupper(ch); });
        // Words of more than four letters, RELOAD and CROUCH, get smaller type to fit the circle.
        const float size = c.radius * (label.size() > 4 ? 0.36f : 0.46f);
        Gui::label({c.centre.x - c.radius, c.centre.y - c.radius, c.radius * 2, c.radius * 2}, label, size,
                   {1, 1, 1, 0.95f * a}, GuiAlign::Centre);
    }
}

} // namespace dh

/*
 * Lets the player drag the on-screen controls and resize them on a full-screen preview. onActivate
 * loads the stored placement into editing_, onFrame changes that copy while one touch holds a
 * control or the bar, and store writes it back when the touch ends or vanishes. onDrawGui paints
 * from the same copy, so a drag shows before it is saved. Layout is left to look_, whose corrected
 * positions are copied back into editing_.
 */
#include "menus/ControlsEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/TouchLayout.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

namespace dh {

// Sizes follow the shorter screen side: at 1920 by 1080, u is 1080 and the bar is 540 wide and 54
// high at x 690, y 216.
GuiRect ControlsEditor::sizeBar(Vec2 screen) {
    const float u = std::max(1.0f, std::min(screen.x, screen.y));
    const float width = 0.5f * u;
    return {(screen.x - width) / 2, 0.2f * u, width, 0.05f * u};
}

void ControlsEditor::Show() {
    if (Basic) Basic->setActive(false);
    object()->setActive(true);
}

void ControlsEditor::Done() {
    object()->setActive(false);
    if (Basic) Basic->setActive(true);
}

void ControlsEditor::Reset() {
    if (PrefsStore* prefs = world().prefs()) touchlayout::reset(*prefs);
    // The working copy is cleared too, or the next store would write the old placement back.
    editing_ = {};
}

void ControlsEditor::onActivate() {
    const PrefsStore* prefs = world().prefs();
    editing_ = prefs ? touchlayout::read(*prefs) : OnScreenControls::Placement{};
    // Forgets a touch held when the editor was last hidden, so that a new one can take hold.
    touch_ = -1;
}

void ControlsEditor::store() {
    if (PrefsStore* prefs = world().prefs()) touchlayout::write(*prefs, editing_);
}

void ControlsEditor::onFrame() {
    const Input& in = world().input();
    const Vec2 screen = Gui::screenSize();
    const auto* ui = world().system<UiSystem>();
    const GuiRect bar = sizeBar(screen);
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch& t = in.touch(i);
        // One touch at a time takes hold, and only if it starts off the UI, so pressing a button
        // cannot also grab a control beneath it.
        if (t.phase == Touch::Phase::Began && touch_ < 0 && !(ui && ui->hitTest(t.position))) {
            // The bar's touch area is taller than it looks: thumbs are not precise.
            if (t.position.x >= bar.x && t.position.x <= bar.x + bar.width &&
                std::abs(t.position.y - (bar.y + bar.height / 2)) <= bar.height * 1.5f) {
                touch_ = t.id;
                // The empty name marks the bar as held; the branch that sets the scale relies on
                // it.
                control_.clear();
            } else {
                for (const auto& c : look_.layout(screen, editing_))
                    if (glm::length(t.position - c.centre) <= c.radius * 1.15f) {
                        touch_ = t.id;
                        control_ = c.name;
                        // Keeps the offset between finger and centre, so that the control does not
                        // jump to the finger on first contact.
                        grip_ = c.centre - t.position;
                        break;
                    }
            }
        }
        if (t.id != touch_) continue;
        if (control_.empty()) {
            // With the bar at x 690 and 540 wide, a touch at 825 gives 0.25, a quarter of the way
            // from minScale to maxScale.
            const float share = std::clamp((t.position.x - bar.x) / std::max(1.0f, bar.width), 0.0f, 1.0f);
            editing_.scale = OnScreenControls::minScale + share * (OnScreenControls::maxScale - OnScreenControls::minScale);
        } else {
            // Positions are kept as fractions of the screen: (960, 270) on 1920 by 1080 is (0.5,
            // 0.25).
            editing_.moved[control_] = (t.position + grip_) / screen;
            // Where the hunt would really put it: kept on screen and off the crosshair.
            for (const auto& c : look_.layout(screen, editing_))
                if (c.name == control_) editing_.moved[control_] = c.centre / screen;
        }
        if (t.phase == Touch::Phase::Ended) {
            store();
            touch_ = -1;
        }
    }
    // A touch taken away without lifting (the window lost focus) lets go where it was.
    bool held = false;
    for (int i = 0; i < in.touchCount(); ++i)
        held = held || in.touch(i).id == touch_;
    if (touch_ >= 0 && !held) {
        store();
        touch_ = -1;
    }
}

void ControlsEditor::onDrawGui() {
    const Vec2 screen = Gui::screenSize();
    const float u = std::max(1.0f, std::min(screen.x, screen.y));
    // The crosshair and the ring the controls keep out of.
    const Vec2 middle = screen * 0.5f;
    const Colour ink{1, 1, 1, 0.9f};
    Gui::circle(middle, OnScreenControls::crosshairClear(screen), {1, 1, 1, 0.25f}, std::max(1.0f, 0.004f * u));
    const float arm = 0.03f * u, w = std::max(2.0f, 0.004f * u);
    Gui::box({middle.x - arm, middle.y - w / 2, 2 * arm, w}, ink);
    Gui::box({middle.x - w / 2, middle.y - arm, w, 2 * arm}, ink);
    look_.setPlacement(editing_);
    look_.onDrawGui();

    const GuiRect bar = sizeBar(screen);
    // Reverses the mapping in onFrame; the clamp keeps the fill within the bar if the stored scale
    // is out of range.
    const float share = (std::clamp(editing_.scale, OnScreenControls::minScale, OnScreenControls::maxScale) -
                         OnScreenControls::minScale) /
                        (OnScreenControls::maxScale - OnScreenControls::minScale);
    Gui::box(bar, {0.04f, 0.05f, 0.06f, 0.7f}, bar.height / 2);
    Gui::box({bar.x, bar.y, bar.width * share, bar.height}, {0.22f, 0.62f, 0.3f, 0.95f}, bar.height / 2);
    Gui::circle({bar.x + bar.width * share, bar.y + bar.height / 2}, bar.height * 0.8f, {1, 1, 1, 0.95f});
    char text[32];
    std::snprintf(text, sizeof text, "SIZE %d%%", static_cast<int>(std::lround(editing_.scale * 100)));
    Gui::label({bar.x, bar.y - bar.height * 1.6f, bar.width, bar.height * 1.2f}, text, bar.height * 0.8f, ink,
               GuiAlign::Centre);
}

DH_REGISTER(ControlsEditor) {
    t.field("Basic", &ControlsEditor::Basic)
        .op("Show", &ControlsEditor::Show)
        .op("Done", &ControlsEditor::Done)
        .op("Reset", &ControlsEditor::Reset);
}

} // namespace dh

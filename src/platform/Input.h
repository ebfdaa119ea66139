#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/StringHash.h"

namespace dh {

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int id = 0;
    Vec2 position{0.0f}; // screen pixels, origin top left
    Phase phase = Phase::Began;
    bool operator==(const Touch&) const = default;
};

// This frame's input: touches, the Back key, the touch-controls kit's axes and buttons and the
// look input. Fed by the window, by sim script steps or by the bot, read by behaviours. Input fed
// between frames or after a frame begins counts for that frame.
class Input {
public:
    // Called by the world at the end of each frame: what was pressed this frame is released.
    void endFrame();
    // Drops everything held, pressed or touched: something covering the screen took this input.
    void clear();

    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value);

    bool held(std::string_view button) const;
    bool pressed(std::string_view button) const; // went down this frame
    void setHeld(std::string_view button, bool held);
    void press(std::string_view button); // pressed for this frame only

    Vec2 look() const { return look_; } // degrees of yaw and pitch this frame
    void addLook(Vec2 degrees) { look_ += degrees * lookScale_; }
    // The player's look sensitivity per axis; a negative y inverts the vertical look.
    void setLookScale(Vec2 scale) { lookScale_ = scale; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    // A tap: down this frame, up the next.
    void tap(Vec2 position);
    // Window-driven touches.
    void touchBegin(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchEnd(int id, Vec2 position);
    bool primaryDown() const; // the primary pointer went down this frame
    Vec2 primaryPosition() const;
    // A touch that something drawn over the UI (an overlay, a promo popup) has handled: the UI
    // and whatever else honours it leave it alone for as long as it lasts.
    void takeTouch(int id);
    bool taken(int id) const;

    bool backPressed() const { return back_; }
    void pressBack() { back_ = true; }

    // Everything a frame's behaviours can read, for recording a session and playing it back.
    struct State {
        std::vector<std::pair<std::string, float>> axes; // sorted by name
        std::vector<std::string> held;                   // sorted
        std::vector<std::string> pressed;                // sorted
        Vec2 look{0.0f};
        std::vector<Touch> touches;
        bool back = false;
        bool operator==(const State&) const = default;
    };
    State state() const;
    // Makes this frame's input exactly `s`; what a tap or a one-frame press would release at the
    // end of the frame is left to the next restore.
    void restore(const State& s);

private:
    StringMap<float> axes_;
    StringSet held_;
    StringSet pressed_;
    StringSet pressedOnce_;
    std::vector<Touch> touches_;
    std::vector<int> tapIds_;
    std::vector<int> taken_;
    Vec2 look_{0.0f};
    Vec2 lookScale_{1.0f};
    bool back_ = false;
    int nextTapId_ = 1000;
};

} // namespace dh

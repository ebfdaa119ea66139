#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A viewport that a finger, the mouse or the wheel scrolls: it moves its `content` child (by the
// content's local position) while a drag-scroll widget inside it is dragged, coasts on after a
// flick with its speed decaying by `decelerationRate` per second, and stops at the ends, where the
// content's far edge keeps the margin its near edge has at rest. Widgets below it are drawn and
// touched only inside its rectangle.
//   {"type": "ScrollView", "content": "#list", "horizontal": true}
class ScrollView : public Behaviour {
public:
    Ref<SceneObject> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    float wheelStep = 60;            // reference pixels per wheel notch

    // A finger took hold (stops coasting), moved by screen pixels, or let go.
    void grab();
    void dragBy(Vec2 pixels);
    void release();
    void scrollBy(float notches);

    // Reference pixels the content has moved from its rest position; the speed in pixels a second.
    Vec2 scrolled() const;
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void onFrame() override;
    std::string validate() const override;

private:
    // Moves the content by screen pixels and keeps it within its ends; false when it hit one.
    bool moveBy(Vec2 pixels);
    Vec2 velocity_{0.0f};
    Vec2 rest_{0.0f};
    bool restKnown_ = false;
    bool dragging_ = false;
};

} // namespace dh

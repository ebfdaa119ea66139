#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// Where a widget sits in its parent's rectangle. Coordinates run right and down; anchors are
// shares (0..1) of the parent's rectangle, so (0, 0) is its top left and (1, 1) its bottom right.
// With both anchors at one point the widget is `size` big and its pivot sits `offset` away from
// that point; with the anchors apart the widget spans them, `size` adding to that span (negative
// for margins). Offsets and sizes are in the canvas's reference pixels. The object's local scale
// scales the widget about its pivot, and its local position moves it (x right, y up; animations).
//   {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
//    "offset": [-20, 20], "size": [160, 64]}       (a button 20 pixels in from the top right)
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};

    std::string validate() const override;
};

} // namespace dh

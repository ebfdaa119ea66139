#pragma once
#include "platform/Math.h"

namespace dh {

// A widget's rectangle in pixels: origin top left, y down (as touches are given).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace dh

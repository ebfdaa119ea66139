#pragma once
#include <algorithm>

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

// The part two rectangles share; empty (zero size) when they do not meet.
inline UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace dh

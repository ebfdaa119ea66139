#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// The root of a widget tree. A screen canvas covers the screen; widgets are laid out in its
// reference pixels, scaled with the screen: by width (match 0), height (match 1) or between them
// (0.5, a geometric blend), so a layout made for 1280 x 720 holds from 4:3 to 21:9; a screen
// narrower than 4:3 of the reference height (upright) is fitted by its width. Canvases draw and take touches in `sortOrder`, higher on top.
// A world-space canvas (worldSpace) lies in its object's XY plane instead, `unitsPerPixel` world
// units per canvas pixel, centred on its pivot (health bars over heads); it takes no touches.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float match = 0.5f;
    bool scaleWithScreen = true;
    std::int32_t sortOrder = 0;
    bool worldSpace = false;
    float unitsPerPixel = 0.01f;

    // Screen pixels per reference pixel on a screen of this size.
    float scaleFactor(Vec2 screen) const;

    void onCreate() override;
    std::string validate() const override;
};

} // namespace dh

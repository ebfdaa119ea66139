#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

namespace dh {

float Canvas::scaleFactor(Vec2 screen) const {
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return 1.0f;
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // A layout is made to hold down to 4:3 of its reference height across; a narrower (upright)
    // screen is fitted by its width, so nothing runs off its sides. With the default blend this
    // changes no screen wider than it is tall.
    const float narrowest = referenceResolution.y * 4.0f / 3.0f;
    return std::min(std::exp2(byWidth + (byHeight - byWidth) * m), screen.x / narrowest);
}

void Canvas::onCreate() {
    if (auto* system = world().system<UiSystem>()) system->addCanvas(*this);
}

std::string Canvas::validate() const {
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
        return "referenceResolution: expected two sizes above 0";
    if (!(match >= 0 && match <= 1)) return "match: expected 0 to 1";
    if (!(unitsPerPixel > 0)) return "unitsPerPixel: expected above 0";
    return {};
}

DH_REGISTER(Canvas) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("match", &Canvas::match)
        .field("scaleWithScreen", &Canvas::scaleWithScreen)
        .field("sortOrder", &Canvas::sortOrder)
        .field("worldSpace", &Canvas::worldSpace)
        .field("unitsPerPixel", &Canvas::unitsPerPixel);
}

} // namespace dh

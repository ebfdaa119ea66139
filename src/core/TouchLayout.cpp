/*
 * Converts the control layout between floats and the integers the store holds: scale as a
 * percentage, centres as thousandths. Zero means unset for both, so reset only has to store zeros.
 */
#include "core/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "core/PrefsKeys.h"
#include "platform/PrefsStore.h"

namespace dh::touchlayout {

OnScreenControls::Placement read(const PrefsStore& store) {
    OnScreenControls::Placement p;
    const int size = store.getInt(keys::TouchSize);
    // A stored 90 becomes 0.9 before the clamp.
    p.scale = size == 0 ? 1.0f
                        : std::clamp(size / 100.0f, OnScreenControls::minScale, OnScreenControls::maxScale);
    for (std::string_view control : keys::TouchControlNames) {
        const int x = store.getInt(keys::touchX(control)), y = store.getInt(keys::touchY(control));
        if (x >= 1 && x <= 999 && y >= 1 && y <= 999) p.moved[std::string(control)] = Vec2(x, y) / 1000.0f;
    }
    return p;
}

void write(PrefsStore& store, const OnScreenControls::Placement& placement) {
    store.setInt(keys::TouchSize, static_cast<int>(std::lround(placement.scale * 100)));
    // Controls missing from moved keep whatever the store already holds, so putting one back takes
    // reset.
    for (const auto& [control, at] : placement.moved) {
        // 0.5 is stored as 500, while 0.0002 rounds to 0 and is raised to 1, so read still sees a
        // moved control.
        store.setInt(keys::touchX(control), std::clamp(static_cast<int>(std::lround(at.x * 1000)), 1, 999));
        store.setInt(keys::touchY(control), std::clamp(static_cast<int>(std::lround(at.y * 1000)), 1, 999));
    }
}

void reset(PrefsStore& store) {
    store.setInt(keys::TouchSize, 0);
    for (std::string_view control : keys::TouchControlNames) {
        store.setInt(keys::touchX(control), 0);
        store.setInt(keys::touchY(control), 0);
    }
}

} // namespace dh::touchlayout

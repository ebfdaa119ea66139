#pragma once
#include <string_view>

#include "platform/Math.h"

namespace dh {

class PrefsStore;

// The colours the X-ray view paints the organs in, as the player chose on the settings screen:
// the default keeps yellow, vermilion and sky blue apart for colour-blind eyes too; the classic
// one paints them in the reds of an anatomy chart.
struct XrayPalette {
    Colour brain, heart, lung;

    static const XrayPalette& safe();
    static const XrayPalette& classic();
    // The stored choice; a missing or unknown value is the safe one.
    static const XrayPalette& chosen(const PrefsStore* store);
    // The colour of an organ by its collider's tag; nothing for a tag that is not an organ.
    const Colour* of(std::string_view tag) const;
};

} // namespace dh

#pragma once
#include "platform/window/OnScreenControls.h"

namespace dh {

class PrefsStore;
class World;

// The player's settings as the store keeps them, held to the values the settings screen offers,
// so a hand-edited store cannot make the look spin or the text unreadable.
struct PlayerSettings {
    float lookScale = 1;
    bool invertLook = false;
    int fpsCap = 0; // 0: the display's own rate
    float textScale = 1;
    OnScreenControls::Placement controls;

    static PlayerSettings read(const PrefsStore& store);
    // Look sensitivity, text size and the controls' layout take effect at once; the frame-rate cap
    // is the window's.
    void apply(World& world) const;
};

} // namespace dh

#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A single-shot launcher: one round in the tube, reloaded after every shot.
class Thumper : public KitGun {
public:
    Thumper();
};

} // namespace dh

#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A heavy two-round slug gun: slow, hard kick, long reload.
class Slugger : public KitGun {
public:
    Slugger();
};

} // namespace dh

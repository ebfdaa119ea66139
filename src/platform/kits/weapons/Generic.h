#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A rifle: steady automatic fire from a large magazine.
class Generic : public KitGun {
public:
    Generic();
};

} // namespace dh

#pragma once
#include <cstdint>

#include "platform/Behaviour.h"

namespace dh {

// The price line of a gun button in the shop's list: "OWNED" once the gun is the player's, else its
// price ("FREE" for the first gun). Read every frame, so a purchase or a video unlock shows at once.
class GunPriceLabel : public Behaviour {
public:
    std::int32_t gun = 0; // catalogue position, 0 to 13

    void onFrame() override;
};

} // namespace dh

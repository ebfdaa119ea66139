#pragma once
#include "platform/Behaviour.h"

namespace dh {

// A coin label: shows the balance every frame, so a purchase or a reward shows at once.
class My_Coins : public Behaviour {
public:
    void onFrame() override;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"

namespace dh {

// A tutorial hint that goes away at the first touch.
class Tut_off : public Behaviour {
public:
    void onFrame() override;
};

} // namespace dh

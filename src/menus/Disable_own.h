#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Hides its object when a button or an animation event says so.
class Disable_own : public Behaviour {
public:
    void OffSelf();
};

} // namespace dh

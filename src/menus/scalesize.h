#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Keeps its object at a fixed scale worked out from the screen size.
class scalesize : public Behaviour {
public:
    void onFrame() override;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Spins its object about its own Z axis, 30 degrees a frame.
class Rot_test : public Behaviour {
public:
    void onFrame() override;
};

} // namespace dh

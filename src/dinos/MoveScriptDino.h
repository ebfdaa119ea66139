#pragma once
#include "platform/Behaviour.h"

namespace dh {

// A steady drift along one world axis, a fixed distance every frame, until it is turned off.
class MoveScriptDino : public Behaviour {
public:
    bool z = false;       // false: drift along world X; true: along world Z
    float Speed_ = 0.01f; // subtracted from that coordinate every frame

    void onStart() override;
    void onFrame() override;
};

} // namespace dh

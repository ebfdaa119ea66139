#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Hides its object one second after each showing.
class DisableThis : public Behaviour {
public:
    void onActivate() override;
    void Off_();
};

} // namespace dh

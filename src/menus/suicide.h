#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Hides its object two seconds after each showing.
class suicide : public Behaviour {
public:
    void onActivate() override;
    void Off_();
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Switches the menu's dinosaur decorations: the first alone while this object is up, none after.
class Dinos_ : public Behaviour {
public:
    void onActivate() override;
    void onDeactivate() override;
};

} // namespace dh

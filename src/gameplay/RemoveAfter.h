#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Carried by the templates of short-lived copies (bullet traces, blood): removes its object
// `seconds` of game time after it starts.
class RemoveAfter : public Behaviour {
public:
    float seconds = 1;

    void onStart() override;
};

} // namespace dh

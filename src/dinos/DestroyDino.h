#pragma once
#include "platform/Behaviour.h"

namespace dh {

// Attached to a dying dinosaur: counts the kill at once, plays the death sound and removes the
// dinosaur 2 seconds later. A dinosaur dies once; any DestroyDino attached after the first does
// nothing and goes away.
class DestroyDino : public Behaviour {
public:
    void onStart() override;
};

} // namespace dh

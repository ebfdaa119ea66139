#pragma once
#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace dh {

// The start scene's launch step: resets the keys that count per launch, then opens the main menu
// two seconds later.
class AutoLoadMenuScene : public Behaviour {
public:
    void onStart() override;
    Routine LoadMenuScene(float waitTime);
};

} // namespace dh

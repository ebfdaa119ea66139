#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace dh {

class Test_UiShoot;

// The HUD's fire control: while its button is held, the auto-fire driver of the gun in hand is
// enabled, so a held fire control shoots at the driver's repeat; letting go, changing gun or
// hiding the controls disables it again.
class FireControl : public Behaviour {
public:
    void onFrame() override;
    void onDeactivate() override;

private:
    void drive(Test_UiShoot* driver);
    Ref<Test_UiShoot> driving_;
};

} // namespace dh

#pragma once
#include "core/GunCatalogue.h"
#include "platform/Behaviour.h"

namespace dh {

// The auto-fire driver of a gun: while active it asks the gun's kit behaviour for a shot every
// 0.4 seconds of game time. The flag set by the scene names the kind; none means Generic.
class Test_UiShoot : public Behaviour {
public:
    bool Shotgun2 = false;
    bool Sniper_ = false;
    bool Thumper_ = false;
    bool MiniGun_ = false;
    bool Slugger_ = false;

    void onActivate() override;
    void onDeactivate() override;

    void Fire_();
    void Fire_1();
    void Fire_2();
    void Fire_3();
    void Fire_4();
    void Fire_5();

private:
    // Fires the kind's gun and schedules `op` again, or stops when the gun's hierarchy is off.
    void fireAgain(GunKind kind, const char* op);
};

} // namespace dh

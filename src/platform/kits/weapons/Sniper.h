#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A bolt-action rifle with a narrow scope: the scope drops while the bolt cycles after a shot and
// comes back once the gun can shoot again.
class Sniper : public KitGun {
public:
    Sniper();

    // Back into the scope after the bolt; run by invokeLater.
    void boltDone();

protected:
    void afterShot() override;

private:
    bool rezoom_ = false;
};

} // namespace dh

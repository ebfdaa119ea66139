#pragma once
#include "platform/kits/weapons/KitGun.h"

namespace dh {

// A rotary gun: its barrels spin up before the first shot ("SpinUp" state) and keep spinning while
// fire requests keep coming; after spinDownTime without one they have to spin up again.
class MiniGun : public KitGun {
public:
    MiniGun();

    float spinUpTime = 0.3f;   // game seconds from the first request to the first shot
    float spinDownTime = 0.6f; // game seconds without a request until the barrels stop
    std::string spinClip;      // empty: no sound

    bool spinning() const;

protected:
    bool readyToFire() override;

private:
    double spinStart_ = -1;
    double lastRequest_ = -1;
};

} // namespace dh

/*
 * Turns the Xrayhelper object on at each activation; nothing here turns it off.
 */
#include "gameplay/Check_selGun.h"

namespace dh {

void Check_selGun::onActivate() {
    if (Xrayhelper) Xrayhelper->setActive(true);
}

DH_REGISTER(Check_selGun) {
    t.field("Xrayhelper", &Check_selGun::Xrayhelper);
}

} // namespace dh

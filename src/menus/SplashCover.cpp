/*
 * Each frame hides Texts while the menu ad is up and otherwise shows them.
 */
#include "menus/SplashCover.h"

#include "menus/StartPromo.h"
#include "platform/World.h"

namespace dh {

void SplashCover::onFrame() {
    if (Texts) Texts->setActive(!menuAdShowing(world()));
}

DH_REGISTER(SplashCover) {
    t.field("Texts", &SplashCover::Texts);
}

} // namespace dh

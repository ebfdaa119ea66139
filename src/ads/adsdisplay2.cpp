/*
 * A result that takeFinished turns down ends the handling before network B is initialised.
 */
#include "ads/adsdisplay2.h"

namespace dh {

void adsdisplay2::freecoins() { askForVideo(true); }

void adsdisplay2::HandleAdResult(AdNetworkB::ShowResult result) {
    if (!takeFinished(result)) return;
    initialiseB();
}

DH_REGISTER(adsdisplay2) { describePanel(t); }

} // namespace dh

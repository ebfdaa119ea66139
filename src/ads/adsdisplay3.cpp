/*
 * Requests its video straight from onStart; an accepted result initialises network B first and
 * pays the coins last.
 */
#include "ads/adsdisplay3.h"

#include "ads/VideoReward.h"

namespace dh {

void adsdisplay3::onStart() { freecoins(); }

void adsdisplay3::freecoins() { askForVideo(true); }

void adsdisplay3::HandleAdResult(AdNetworkB::ShowResult result) {
    if (!takeFinished(result)) return;
    initialiseB();
    payVideoCoins();
}

DH_REGISTER(adsdisplay3) { describePanel(t); }

} // namespace dh

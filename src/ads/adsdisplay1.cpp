/*
 * Passes start, request and result to the shared AdPanel routines; only the readiness query has
 * logic here.
 */
#include "ads/adsdisplay1.h"

namespace dh {

void adsdisplay1::onStart() { keepAndInitialise(); }

void adsdisplay1::freecoins() { askForVideo(false); }

void adsdisplay1::HandleAdResult(AdNetworkB::ShowResult result) { payAsAskedThenInitialise(result); }

bool adsdisplay1::adstatus() const {
    const AdNetworkB* b = network();
    // A null network counts as not ready.
    return b && b->isReady();
}

DH_REGISTER(adsdisplay1) { describePanel(t); }

} // namespace dh

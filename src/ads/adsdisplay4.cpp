/*
 * Hands start, request and result to AdPanel's shared routines and adds no logic itself.
 */
#include "ads/adsdisplay4.h"

namespace dh {

void adsdisplay4::onStart() { keepAndInitialise(); }

void adsdisplay4::freecoins() { askForVideo(false); }

void adsdisplay4::HandleAdResult(AdNetworkB::ShowResult result) { payAsAskedThenInitialise(result); }

DH_REGISTER(adsdisplay4) { describePanel(t); }

} // namespace dh

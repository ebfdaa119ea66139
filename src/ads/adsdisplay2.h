#pragma once
#include "ads/AdPanel.h"

namespace dh {

// Network B's interstitial fallback of the ad manager (on the object tagged "videoads"): a
// video that pays nothing.
class adsdisplay2 : public AdPanel {
public:
    void freecoins() override;
    void HandleAdResult(AdNetworkB::ShowResult result) override;
};

} // namespace dh

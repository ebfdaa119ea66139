#pragma once
#include "ads/AdPanel.h"

namespace dh {

// Panel 1's twin for a scene button: pays as the ad manager's CoinsEnabled says. Keeps its
// object for the run.
class adsdisplay4 : public AdPanel {
public:
    void onStart() override;
    void freecoins() override;
    void HandleAdResult(AdNetworkB::ShowResult result) override;
};

} // namespace dh

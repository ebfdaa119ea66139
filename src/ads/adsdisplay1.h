#pragma once
#include "ads/AdPanel.h"

namespace dh {

// Network B's rewarded fallback of the ad manager (on the object tagged "videoads"): pays as
// the manager's CoinsEnabled says. Keeps its object for the run.
class adsdisplay1 : public AdPanel {
public:
    void onStart() override;
    void freecoins() override;
    void HandleAdResult(AdNetworkB::ShowResult result) override;
    // Whether network B's default placement is ready.
    bool adstatus() const;
};

} // namespace dh

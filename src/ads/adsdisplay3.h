#pragma once
#include "ads/AdPanel.h"

namespace dh {

// Shows a network B video as soon as it starts; a finished one pays 1000 coins in a level,
// whatever the ad manager's CoinsEnabled holds.
class adsdisplay3 : public AdPanel {
public:
    void onStart() override;
    void freecoins() override;
    void HandleAdResult(AdNetworkB::ShowResult result) override;
};

} // namespace dh

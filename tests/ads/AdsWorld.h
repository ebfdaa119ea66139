#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "ads/adsdisplay1.h"
#include "ads/adsdisplay2.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/services/AdFill.h"
#include "platform/services/AdNetworkA.h"
#include "platform/services/AdNetworkB.h"

namespace dh::test {

// A world with the ad objects of the start scene: the manager on "Ads" (tagged "ads") and panels
// 1 and 2 on "VideoAds" (tagged "videoads"), over a store in memory. Nothing fills unless a test
// gives a fill.
struct AdsWorld {
    std::unique_ptr<PrefsStore> store;
    World w;
    AdNetworkA& a;
    AdNetworkB& b;
    AdsScript* manager = nullptr;
    adsdisplay1* panel1 = nullptr;
    adsdisplay2* panel2 = nullptr;

    explicit AdsWorld(const AdFill& fill = {});
    // Adds the gameplay controller (disabled, as the mission screen leaves it), so rewards in a
    // level have somewhere to go.
    void addController();
    void frames(int n);
    std::int32_t coins() const { return store->getInt("TCoins"); }

    // Ad records of the dump since the last take, each as "network call what tier/name result".
    std::vector<std::string> takeAdCalls();
    std::vector<std::string> takeLog();
    static AdFill fill(const std::string& json);

private:
    std::size_t seen_ = 0;
};

} // namespace dh::test

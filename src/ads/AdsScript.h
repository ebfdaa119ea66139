#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/services/AdNetworkA.h"

namespace dh {

// The ad manager, on the object tagged "ads" that lives for the run: interstitials at the game's
// break points from five price tiers of network A in a fixed waterfall, and network A's rewarded
// videos, whose reward the game pays itself. When network A has nothing ready it falls back to
// network B through the panels on the object tagged "videoads".
class AdsScript : public Behaviour {
public:
    std::shared_ptr<InterstitialAd> HighestValueinterstitial;
    std::shared_ptr<InterstitialAd> HighValueinterstitial;
    std::shared_ptr<InterstitialAd> MedValueinterstitial;
    std::shared_ptr<InterstitialAd> MidValueinterstitial;
    std::shared_ptr<InterstitialAd> LowValueinterstitial;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
    bool CoinsEnabled = false;

    void onStart() override;

    void ShowInterstitial();
    void ShowRewardBasedVideo();
    void RequestHighestValueInterstitial();
    void RequestHighValueInterstitial();
    void RequestMedValueInterstitial();
    void RequestMidValueInterstitial();
    void RequestLowValueInterstitial();
    void requestallinterstitials();
    void RequestRewardBasedVideo();
    void againRequest();
    AdRequest CreateAdRequest() const;

    void HandleInterstitialLoaded(AdObjectA& sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(AdObjectA& sender, const AdEventArgs& args);
    void HandleInterstitialOpened(AdObjectA& sender, const AdEventArgs& args);
    void HandleInterstitialClosed(AdObjectA& sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoLoaded(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoOpened(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoStarted(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoClosed(AdObjectA& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(AdObjectA& sender, const AdEventArgs& args);

    // The tiers' names, most valuable first: how network A's fill setting knows them.
    static std::vector<std::string> tierNames();

private:
    using Handler = void (AdsScript::*)(AdObjectA&, const AdEventArgs&);
    struct Tier {
        std::shared_ptr<InterstitialAd> AdsScript::*field;
        std::string_view unit;
        const char* name;
    };
    static const std::array<Tier, 5>& tiers();
    AdNetworkA& network() const;
    AdEvent::Handler handler(Handler h);
    void requestTier(const Tier& tier);
};

} // namespace dh

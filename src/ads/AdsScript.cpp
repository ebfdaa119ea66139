/*
 * Keeps five interstitials and one rewarded video of network A requested, and shows them on
 * demand. onStart connects the rewarded video's handlers and sends the first requests; requestTier
 * creates each interstitial the first time it is asked for and reuses it afterwards. Showing takes
 * the first loaded interstitial in tier order, or the rewarded video, and falls back to a network
 * B panel found by tag when nothing is loaded. Events come back through handler(), and the
 * rewarded one alone leads to a payment.
 */
#include "ads/AdsScript.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "ads/AdFields.h"
#include "ads/AdSettings.h"
#include "ads/VideoReward.h"
#include "ads/adsdisplay1.h"
#include "ads/adsdisplay2.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace dh {

namespace {

// Gives the shortest text that reads back as the same number, so 10.0 becomes "10" and 0.5 stays
// "0.5". to_chars writes no terminator, hence the end taken from r.ptr.
std::string decimal(double amount) {
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, amount);
    return std::string(text, r.ptr);
}

} // namespace

// The waterfall, most valuable first.
const std::array<AdsScript::Tier, 5>& AdsScript::tiers() {
    // Row order matters twice: ShowInterstitial tries the rows from the top, and the Request
    // methods below pick theirs by index, 0 for Highest to 4 for Low. Mid and Low pass the same
    // unit, so only the name tells their ads apart.
    static const std::array<Tier, 5> list = {{
        {&AdsScript::HighestValueinterstitial, adsettings::HighestUnitA, "Highest"},
        {&AdsScript::HighValueinterstitial, adsettings::HighUnitA, "High"},
        {&AdsScript::MedValueinterstitial, adsettings::MedUnitA, "Med"},
        {&AdsScript::MidValueinterstitial, adsettings::LowUnitA, "Mid"},
        {&AdsScript::LowValueinterstitial, adsettings::LowUnitA, "Low"},
    }};
    return list;
}

std::vector<std::string> AdsScript::tierNames() {
    std::vector<std::string> names;
    for (const Tier& t : tiers()) names.emplace_back(t.name);
    return names;
}

// Throws rather than returning null, which lets onStart give up at its first step that needs the
// client. requestTier calls it only while a tier has no ad object.
AdNetworkA& AdsScript::network() const {
    auto* n = world().system<AdNetworkA>();
    if (!n) throw std::runtime_error("no ad network A client");
    return *n;
}

// Wraps a member function for the ad objects to call. The closure holds a Ref, so an event that
// comes when the manager no longer exists does nothing.
AdEvent::Handler AdsScript::handler(Handler h) {
    return [self = Ref<AdsScript>(this), h](AdObjectA& sender, const AdEventArgs& args) {
        if (AdsScript* me = self.get()) (me->*h)(sender, args);
    };
}

// The object is kept across scene loads before the network is touched, so it stays even when there
// is no client and network() throws. Handlers are subscribed before the first request so that no
// event of that request is missed.
void AdsScript::onStart() {
    try {
        world().keepOnLoad(object());
        network().initialize(std::string(adsettings::AppIdA));
        rewardBasedVideo = network().rewardBasedVideo();
        rewardBasedVideo->onAdLoaded.subscribe(handler(&AdsScript::HandleRewardBasedVideoLoaded));
        rewardBasedVideo->onAdFailedToLoad.subscribe(handler(&AdsScript::HandleRewardBasedVideoFailedToLoad));
        rewardBasedVideo->onAdOpening.subscribe(handler(&AdsScript::HandleRewardBasedVideoOpened));
        rewardBasedVideo->onAdStarted.subscribe(handler(&AdsScript::HandleRewardBasedVideoStarted));
        rewardBasedVideo->onAdRewarded.subscribe(handler(&AdsScript::HandleRewardBasedVideoRewarded));
        rewardBasedVideo->onAdClosed.subscribe(handler(&AdsScript::HandleRewardBasedVideoClosed));
        rewardBasedVideo->onAdLeavingApplication.subscribe(handler(&AdsScript::HandleRewardBasedVideoLeftApplication));
        RequestHighestValueInterstitial();
        RequestHighValueInterstitial();
        RequestMedValueInterstitial();
        RequestMidValueInterstitial();
        RequestLowValueInterstitial();
        RequestRewardBasedVideo();
        // Called by name, as registered at the end of this file. It asks for the rewarded video
        // once more if the first request has not loaded one by then.
        invokeLater("againRequest", 1);
    } catch (...) {
        // The manager stays with the steps it completed.
    }
}

void AdsScript::requestTier(const Tier& tier) {
    // A reference to the member itself, so the object created below is stored in the tier's field.
    std::shared_ptr<InterstitialAd>& ad = this->*tier.field;
    // Subscribing happens only on creation. Later requests reuse the object, and subscribing again
    // each time would make every event run its handler once more per request.
    if (!ad) {
        ad = network().createInterstitial(std::string(tier.unit), tier.name);
        ad->onAdLoaded.subscribe(handler(&AdsScript::HandleInterstitialLoaded));
        ad->onAdFailedToLoad.subscribe(handler(&AdsScript::HandleInterstitialFailedToLoad));
        ad->onAdOpening.subscribe(handler(&AdsScript::HandleInterstitialOpened));
        ad->onAdClosed.subscribe(handler(&AdsScript::HandleInterstitialClosed));
        ad->onAdLeavingApplication.subscribe(handler(&AdsScript::HandleInterstitialLeftApplication));
    }
    ad->loadAd(CreateAdRequest());
}

void AdsScript::RequestHighestValueInterstitial() { requestTier(tiers()[0]); }
void AdsScript::RequestHighValueInterstitial() { requestTier(tiers()[1]); }
void AdsScript::RequestMedValueInterstitial() { requestTier(tiers()[2]); }
void AdsScript::RequestMidValueInterstitial() { requestTier(tiers()[3]); }
void AdsScript::RequestLowValueInterstitial() { requestTier(tiers()[4]); }

void AdsScript::requestallinterstitials() {
    RequestHighestValueInterstitial();
    RequestHighValueInterstitial();
    RequestMedValueInterstitial();
    RequestMidValueInterstitial();
    RequestLowValueInterstitial();
}

AdRequest AdsScript::CreateAdRequest() const { return AdRequest::Builder().build(); }

// Shows at most one ad. With Highest and High not loaded but Med loaded, Med is shown and Mid and
// Low are not looked at.
void AdsScript::ShowInterstitial() {
    bool shown = false;
    for (const Tier& tier : tiers()) {
        const auto& ad = this->*tier.field;
        if (ad && ad->isLoaded()) {
            ad->show();
            shown = true;
            break;
        }
    }
    if (!shown) {
        SceneObject* videoads = world().findWithTag(tags::VideoAds);
        // With nothing loaded, network B's panel is asked for a video instead; without a tagged
        // object or that panel, only the log line remains.
        if (auto* panel = videoads ? videoads->get<adsdisplay2>() : nullptr) panel->freecoins();
        Log::line("Interstitial is not ready yet");
    }
    // Runs on both paths, so all five tiers are asked to load again, whether or not one was shown.
    requestallinterstitials();
}

void AdsScript::RequestRewardBasedVideo() {
    // Does nothing until onStart has fetched the video object. Unlike an interstitial, which gets
    // its unit when created, this one is given its unit with each load.
    if (rewardBasedVideo) rewardBasedVideo->loadAd(CreateAdRequest(), std::string(adsettings::RewardedUnitA));
}

void AdsScript::againRequest() {
    if (rewardBasedVideo && !rewardBasedVideo->isLoaded()) RequestRewardBasedVideo();
}

void AdsScript::ShowRewardBasedVideo() {
    // No new request is made on this path; the next one comes from HandleRewardBasedVideoRewarded.
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    // Requests network A's video for a later call, while the panel of network B serves this one.
    RequestRewardBasedVideo();
    SceneObject* videoads = world().findWithTag(tags::VideoAds);
    if (auto* panel = videoads ? videoads->get<adsdisplay1>() : nullptr) panel->freecoins();
    Log::line("Reward based video ad is not ready yet");
}

// Asks for the next video first, then pays. The amount and type from the network are only logged:
// 10 and "coin" end the line with "for 10 coin", while the payment is given just CoinsEnabled.
void AdsScript::HandleRewardBasedVideoRewarded(AdObjectA&, const AdEventArgs& args) {
    RequestRewardBasedVideo();
    Log::line("HandleRewardBasedVideoRewarded event received for " + decimal(args.amount) + " " + args.type);
    payVideoReward(world(), CoinsEnabled);
}

// The handlers from here on only log. A failed load is not retried by them, and closing a video
// pays nothing.
void AdsScript::HandleInterstitialLoaded(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleInterstitialLoaded event received");
}
void AdsScript::HandleInterstitialFailedToLoad(AdObjectA&, const AdEventArgs& args) {
    Log::line("HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void AdsScript::HandleInterstitialOpened(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleInterstitialOpened event received");
}
void AdsScript::HandleInterstitialClosed(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleInterstitialClosed event received");
}
void AdsScript::HandleInterstitialLeftApplication(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleInterstitialLeftApplication event received");
}
void AdsScript::HandleRewardBasedVideoLoaded(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleRewardBasedVideoLoaded event received");
}
void AdsScript::HandleRewardBasedVideoFailedToLoad(AdObjectA&, const AdEventArgs& args) {
    Log::line("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void AdsScript::HandleRewardBasedVideoOpened(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleRewardBasedVideoOpened event received");
}
void AdsScript::HandleRewardBasedVideoStarted(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleRewardBasedVideoStarted event received");
}
void AdsScript::HandleRewardBasedVideoClosed(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleRewardBasedVideoClosed event received");
}
void AdsScript::HandleRewardBasedVideoLeftApplication(AdObjectA&, const AdEventArgs&) {
    Log::line("HandleRewardBasedVideoLeftApplication event received");
}

DH_REGISTER(AdsScript) {
    // The ad fields go through the codec in AdFields.h, so a scene can give them only null.
    t.field("HighestValueinterstitial", &AdsScript::HighestValueinterstitial)
        .field("HighValueinterstitial", &AdsScript::HighValueinterstitial)
        .field("MedValueinterstitial", &AdsScript::MedValueinterstitial)
        .field("MidValueinterstitial", &AdsScript::MidValueinterstitial)
        .field("LowValueinterstitial", &AdsScript::LowValueinterstitial)
        .field("rewardBasedVideo", &AdsScript::rewardBasedVideo)
        .field("CoinsEnabled", &AdsScript::CoinsEnabled);
    // Other folders reach the two Show operations and CoinsEnabled by the names in AdsContracts.h,
    // so the spellings must stay the same in both places.
    t.op("ShowInterstitial", &AdsScript::ShowInterstitial)
        .op("ShowRewardBasedVideo", &AdsScript::ShowRewardBasedVideo)
        .op("RequestHighestValueInterstitial", &AdsScript::RequestHighestValueInterstitial)
        .op("RequestHighValueInterstitial", &AdsScript::RequestHighValueInterstitial)
        .op("RequestMedValueInterstitial", &AdsScript::RequestMedValueInterstitial)
        .op("RequestMidValueInterstitial", &AdsScript::RequestMidValueInterstitial)
        .op("RequestLowValueInterstitial", &AdsScript::RequestLowValueInterstitial)
        .op("requestallinterstitials", &AdsScript::requestallinterstitials)
        .op("RequestRewardBasedVideo", &AdsScript::RequestRewardBasedVideo)
        .op("againRequest", &AdsScript::againRequest);
}

} // namespace dh

/*
 * Simulates ad network A with frame counts in place of real requests. An ad's load() sets the
 * frame at which it is answered, and frameStart() turns due loads into queued events, then
 * delivers the queue. show() uses up the loaded state and hands an AdScreen callbacks that queue
 * further events. The network holds interstitials weakly, so their callers own them, and queued
 * events check that the ad still exists.
 */
#include "platform/services/AdNetworkA.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/services/AdScreen.h"

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(AdNetworkA), [] { return std::make_unique<AdNetworkA>(); });
}

void AdEvent::raise(AdObjectA& sender, const AdEventArgs& args) const {
    // A handler may subscribe more; those hear the next event.
    const std::vector<Handler> now = handlers_;
    // Walking handlers_ itself would break here, since a subscribe may reallocate the vector in
    // mid-loop.
    for (const auto& h : now) h(sender, args);
}

void AdObjectA::load() { network_.startLoad(*this); }

void AdObjectA::show() { network_.showing(*this); }

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& unitId) {
    // An empty id keeps the one from an earlier call.
    if (!unitId.empty()) unitId_ = unitId;
    load();
}

void AdNetworkA::mayFail(const char* call) const {
    // Callers test this before they change or record anything, so a failing call leaves no trace
    // in the state.
    if (failing_ == call) throw std::runtime_error(std::string("ad network A: ") + call + " failed");
}

void AdNetworkA::initialize(const std::string&) {
    mayFail("initialise");
    initialized_ = true;
    world().recordEvent("ad", {{"network", "A"}, {"call", "initialise"}});
}

std::shared_ptr<RewardBasedVideoAd> AdNetworkA::rewardBasedVideo() {
    mayFail("rewardBasedVideo");
    // Created on first use and then held by the network, so every caller gets the same object and
    // its subscriptions last.
    if (!rewarded_) {
        rewarded_ = std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd(*this));
        ads_.push_back(rewarded_);
    }
    return rewarded_;
}

std::shared_ptr<InterstitialAd> AdNetworkA::createInterstitial(const std::string& unitId, const std::string& label) {
    mayFail("createInterstitial");
    auto ad = std::shared_ptr<InterstitialAd>(new InterstitialAd(*this, unitId, label));
    std::erase_if(ads_, [](const auto& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

void AdNetworkA::record(const char* call, const AdObjectA& ad, const char* name) {
    nlohmann::ordered_json e = {{"network", "A"}, {"call", call}, {"what", ad.video_ ? "rewarded" : "interstitial"}};
    if (!ad.video_) e["tier"] = ad.label_;
    if (name) e["name"] = name;
    world().recordEvent("ad", std::move(e));
}

void AdNetworkA::queue(AdObjectA& ad, AdEvent AdObjectA::*event, AdEventArgs args, const char* name) {
    // The event is named by a member pointer and the ad by a weak one: if the ad is gone by
    // delivery, the event is neither recorded nor raised.
    events_.push_back([this, weak = ad.weak_from_this(), event, args = std::move(args), name] {
        auto ad = weak.lock();
        if (!ad) return;
        record("event", *ad, name);
        ((*ad).*event).raise(*ad, args);
    });
}

void AdNetworkA::queueVideo(RewardBasedVideoAd& ad, AdEvent RewardBasedVideoAd::*event, AdEventArgs args,
                            const char* name) {
    // A separate version is needed because a pointer to a member of the derived class does not
    // convert to one of the base. The cast holds since the weak pointer came from a
    // RewardBasedVideoAd.
    events_.push_back([this, weak = ad.weak_from_this(), event, args = std::move(args), name] {
        auto ad = std::static_pointer_cast<RewardBasedVideoAd>(weak.lock());
        if (!ad) return;
        record("event", *ad, name);
        ((*ad).*event).raise(*ad, args);
    });
}

void AdNetworkA::startLoad(AdObjectA& ad) {
    mayFail("load");
    record("load", ad);
    // A new request replaces whatever the object held.
    const AdFill::Frames frames = fill_.forA(ad.label_);
    ad.loaded_ = false;
    ad.willFill_ = frames.has_value();
    // Asked at frame 100 with a fill of 30, the answer is due at 130; with no fill, the refusal is
    // due at 101.
    ad.dueFrame_ = world().frame() + frames.value_or(1);
}

void AdNetworkA::showing(AdObjectA& ad) {
    record("show", ad);
    // Showing an ad that is not loaded leaves a record and nothing else. Clearing the flag next
    // makes each load good for one show.
    if (!ad.loaded_) return;
    ad.loaded_ = false;
    queue(ad, &AdObjectA::onAdOpening, {}, "opening");
    AdScreen::Ad screen;
    screen.network = "A";
    screen.video = ad.video_;
    screen.title = "Test ad · network A · " + (ad.video_ ? std::string("rewarded video") : ad.label_);
    std::weak_ptr<AdObjectA> weak = ad.weak_from_this();
    if (ad.video_) {
        auto& video = static_cast<RewardBasedVideoAd&>(ad);
        // The captured reference may outlive the ad on screen, so each callback tests the weak
        // pointer before using it.
        screen.started = [this, &video, weak] {
            if (!weak.expired()) queueVideo(video, &RewardBasedVideoAd::onAdStarted, {}, "started");
        };
        screen.rewarded = [this, &video, weak] {
            if (!weak.expired())
                queueVideo(video, &RewardBasedVideoAd::onAdRewarded, {"", kTestRewardAmount, kTestRewardType},
                           "rewarded");
        };
    }
    // The watched flag is ignored: closing raises the same event either way, and the reward has
    // its own callback.
    screen.closed = [this, &ad, weak](bool) {
        if (!weak.expired()) queue(ad, &AdObjectA::onAdClosed, {}, "closed");
    };
    if (auto* s = world().system<AdScreen>()) s->show(std::move(screen));
}

void AdNetworkA::frameStart(World& w) {
    // Expired entries must go first, because the loop below uses each locked pointer without a
    // null test.
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (ad->dueFrame_ < 0 || ad->dueFrame_ > w.frame()) continue;
        // -1 marks that no load is in flight, so a load is answered once.
        ad->dueFrame_ = -1;
        if (ad->willFill_) {
            ad->loaded_ = true;
            queue(*ad, &AdObjectA::onAdLoaded, {}, "loaded");
        } else {
            queue(*ad, &AdObjectA::onAdFailedToLoad, {kNoFill, 0, ""}, "failedToLoad");
        }
    }
    std::deque<std::function<void()>> now;
    // Loads answered above are delivered in this same call. Events that handlers queue land in the
    // emptied deque and wait for the next frame.
    now.swap(events_);
    for (auto& e : now) e();
}

} // namespace dh

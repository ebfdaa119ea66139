#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/services/AdFill.h"

namespace dh {

class AdNetworkA;

// A plain ad request: no keywords, no test devices, no targeting.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest build() const { return {}; }
    };
};

// What an event of network A carries: a failure's message, a reward's amount and type.
struct AdEventArgs {
    std::string message;
    double amount = 0;
    std::string type;
};

class AdObjectA;
// Handlers receive the sender and the event's arguments.
class AdEvent {
public:
    using Handler = std::function<void(AdObjectA& sender, const AdEventArgs& args)>;
    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void raise(AdObjectA& sender, const AdEventArgs& args) const;

private:
    std::vector<Handler> handlers_;
};

// One ad of network A: loads some frames after it is asked (or fails with "No fill", as the fill
// setting says), is shown once per load, and raises its events at the start of a later frame,
// never inside the call that caused them.
class AdObjectA : public std::enable_shared_from_this<AdObjectA> {
public:
    AdEvent onAdLoaded, onAdFailedToLoad, onAdOpening, onAdClosed, onAdLeavingApplication;

    bool isLoaded() const { return loaded_; }
    void show();
    const std::string& unitId() const { return unitId_; }
    const std::string& label() const { return label_; }
    virtual ~AdObjectA() = default;

protected:
    AdObjectA(AdNetworkA& network, std::string unitId, std::string label, bool video)
        : unitId_(std::move(unitId)), network_(network), label_(std::move(label)), video_(video) {}
    void load();
    std::string unitId_;

private:
    friend class AdNetworkA;
    AdNetworkA& network_;
    std::string label_;
    bool video_;
    bool loaded_ = false;
    long dueFrame_ = -1; // a load in flight is answered at this frame
    bool willFill_ = false;
};

class InterstitialAd : public AdObjectA {
public:
    void loadAd(const AdRequest&) { load(); }

private:
    friend class AdNetworkA;
    InterstitialAd(AdNetworkA& n, std::string unitId, std::string label)
        : AdObjectA(n, std::move(unitId), std::move(label), false) {}
};

// The client's one rewarded-video object; its reward event carries the network's amount and type.
class RewardBasedVideoAd : public AdObjectA {
public:
    AdEvent onAdStarted, onAdRewarded;
    void loadAd(const AdRequest&, const std::string& unitId);

private:
    friend class AdNetworkA;
    explicit RewardBasedVideoAd(AdNetworkA& n) : AdObjectA(n, "", kLabel, true) {}

public:
    static constexpr const char* kLabel = "rewarded";
};

// Ad network A's client. Every call and event is recorded for the sim dump as a "kind": "ad"
// event; events are delivered on the main thread at the start of a frame.
class AdNetworkA : public WorldSystem {
public:
    static constexpr const char* kNoFill = "No fill";
    // What the test reward says; the game pays its own reward whatever it is.
    static constexpr double kTestRewardAmount = 10;
    static constexpr const char* kTestRewardType = "coins";

    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo();
    // `label` names the ad in the fill setting, on screen and in the dump (the game's tier).
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId, const std::string& label);

    void setFill(AdFill fill) { fill_ = std::move(fill); }
    // A client fault, for tests of callers: from now on the named call ("initialise",
    // "rewardBasedVideo", "createInterstitial" or "load") throws.
    void failOn(std::string call) { failing_ = std::move(call); }
    const AdFill& fill() const { return fill_; }

    void frameStart(World& world) override;
    int order() const override { return -10; }

private:
    friend class AdObjectA;
    void record(const char* call, const AdObjectA& ad, const char* name = nullptr);
    void queue(AdObjectA& ad, AdEvent AdObjectA::*event, AdEventArgs args, const char* name);
    void queueVideo(RewardBasedVideoAd& ad, AdEvent RewardBasedVideoAd::*event, AdEventArgs args, const char* name);
    void startLoad(AdObjectA& ad);
    void mayFail(const char* call) const;
    void showing(AdObjectA& ad);

    AdFill fill_;
    std::string failing_;
    bool initialized_ = false;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::vector<std::weak_ptr<AdObjectA>> ads_;
    std::deque<std::function<void()>> events_;
};

} // namespace dh

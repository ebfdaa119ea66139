/*
 * Simulates ad network B, which has a single video slot shared by all placements. The slot counts
 * down to readyFrame_, is taken by show(), and starts counting again when the screen closes.
 * Results go through a queue that frameStart() empties, so a caller's callback never runs inside
 * show().
 */
#include "platform/services/AdNetworkB.h"

#include <nlohmann/json.hpp>

#include "platform/services/AdScreen.h"

namespace dh {

namespace {
const bool registered = World::registerSystem(typeid(AdNetworkB), [] { return std::make_unique<AdNetworkB>(); });

AdNetworkB::ShowResult resultNamed(const std::string& name) {
    if (name == "failed") return AdNetworkB::ShowResult::Failed;
    if (name == "skipped") return AdNetworkB::ShowResult::Skipped;
    // Any other name counts as finished, the same as the setting's default.
    return AdNetworkB::ShowResult::Finished;
}
} // namespace

const char* AdNetworkB::name(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
    }
    return "failed";
}

void AdNetworkB::initialize(const std::string&, bool) {
    world().recordEvent("ad", {{"network", "B"}, {"call", "initialise"}});
    // Repeated calls are recorded but do not restart the countdown.
    if (initialized_) return;
    initialized_ = true;
    refill();
}

void AdNetworkB::refill() {
    // With a fill of 5 at frame 200 the slot is ready from frame 205; -1 means that no ad is
    // coming.
    readyFrame_ = fill_.bReady ? world().frame() + *fill_.bReady : -1;
}

bool AdNetworkB::isReady() const {
    return initialized_ && !showing_ && readyFrame_ >= 0 && world().frame() >= readyFrame_;
}

void AdNetworkB::setFill(AdFill fill) {
    fill_ = std::move(fill);
    // A new setting restarts the countdown at once. During a show this is left to the closing
    // callback, which refills from the new setting.
    if (initialized_ && !showing_) refill();
}

void AdNetworkB::finished(const std::string& placementId, const std::function<void(ShowResult)>& callback,
                          ShowResult result) {
    // Placement and callback are captured by value, because the caller's options may be gone when
    // the result is delivered.
    results_.push_back([this, placementId, callback, result] {
        world().recordEvent("ad", {{"network", "B"},
                                   {"call", "event"},
                                   {"what", placementId},
                                   {"name", "result"},
                                   {"result", name(result)}});
        if (callback) callback(result);
    });
}

void AdNetworkB::show(const std::string& placementId, ShowOptions options) {
    world().recordEvent("ad", {{"network", "B"}, {"call", "show"}, {"what", placementId}});
    AdScreen* screen = world().system<AdScreen>();
    const ShowResult planned = resultNamed(fill_.bResult);
    // When the screen is not interactive, a planned failure is reported without showing anything,
    // and an ad that was ready stays ready.
    if (!isReady() || !screen || (!screen->interactive() && planned == ShowResult::Failed)) {
        finished(placementId, options.resultCallback, ShowResult::Failed);
        return;
    }
    showing_ = true;
    readyFrame_ = -1;
    AdScreen::Ad ad;
    ad.network = "B";
    ad.video = true;
    ad.title = "Test ad · network B · video";
    // The planned result is fixed when the show starts, so a setting changed meanwhile affects the
    // next one.
    ad.closed = [this, screen, placementId, callback = std::move(options.resultCallback), planned](bool watched) {
        showing_ = false;
        refill();
        // On an interactive screen the viewer decides between finished and skipped; otherwise the
        // setting does.
        const ShowResult result =
            screen->interactive() ? (watched ? ShowResult::Finished : ShowResult::Skipped) : planned;
        finished(placementId, callback, result);
    };
    screen->show(std::move(ad));
}

void AdNetworkB::frameStart(World&) {
    std::deque<std::function<void()>> now;
    // Swapping first lets a callback call show() again: a result it queues waits for the next
    // frame.
    now.swap(results_);
    for (auto& r : now) r();
}

} // namespace dh

/*
 * Runs a network B video from request to payment. askForVideo arms the panel and starts a routine
 * that checks each frame until a video is ready, then shows it; the result returns through
 * HandleAdResult, where takeFinished lets an armed panel pay once.
 */
#include "ads/AdPanel.h"

#include "ads/AdSettings.h"
#include "ads/AdsScript.h"
#include "ads/VideoReward.h"
#include "core/SceneNames.h"
#include "platform/World.h"

namespace dh {

AdNetworkB* AdPanel::network() const { return world().system<AdNetworkB>(); }

void AdPanel::initialiseB() {
    if (AdNetworkB* b = network()) b->initialize(std::string(adsettings::GameIdB), adsettings::TestModeB);
}

void AdPanel::askForVideo(bool alwaysInitialise) {
    AdNetworkB* b = network();
    if (alwaysInitialise || (b && !b->isInitialized())) initialiseB();
    addisp = true;
    startRoutine(ShowAdWhenReady());
}

void AdPanel::Loadads() { startRoutine(ShowAdWhenReady()); }

Routine AdPanel::ShowAdWhenReady() {
    while (!(network() && network()->isReady())) co_await nextFrame();
    AdNetworkB::ShowOptions options;
    // Holds a Ref, not a bare pointer, so a result that arrives after the panel is gone is
    // dropped.
    options.resultCallback = [self = Ref<AdPanel>(this)](AdNetworkB::ShowResult result) {
        if (AdPanel* panel = self.get()) panel->HandleAdResult(result);
    };
    network()->show(std::string(adsettings::PlacementB), std::move(options));
}

bool AdPanel::takeFinished(AdNetworkB::ShowResult result) {
    if (result != AdNetworkB::ShowResult::Finished || !addisp) return false;
    addisp = false;
    return true;
}

void AdPanel::keepAndInitialise() {
    world().keepOnLoad(object());
    initialiseB();
}

void AdPanel::payAsAskedThenInitialise(AdNetworkB::ShowResult result) {
    if (!takeFinished(result)) return;
    SceneObject* ads = world().findWithTag(tags::Ads);
    // With no tagged object or no AdsScript on it, the reward is still paid, with false passed for
    // coins.
    const AdsScript* manager = ads ? ads->get<AdsScript>() : nullptr;
    payVideoReward(world(), manager && manager->CoinsEnabled);
    initialiseB();
}

} // namespace dh

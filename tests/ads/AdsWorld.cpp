/*
 * Builds the small world the ad tests run in and turns its event dump and log into lists of lines
 * to compare. The constructor connects the store and the fills before it creates the ad objects,
 * so their first requests already meet the chosen fill. The log is shared by the whole process, so
 * it is cleared for each new world.
 */
#include "AdsWorld.h"

#include <nlohmann/json.hpp>

#include "ads/AdsScript.h"
#include "platform/Log.h"

namespace dh::test {

// Text the parser rejects marks the test as failed and gives an empty fill, so the test still runs
// on.
AdFill AdsWorld::fill(const std::string& json) {
    std::vector<std::string> labels = AdsScript::tierNames();
    labels.emplace_back(RewardBasedVideoAd::kLabel);
    std::string error;
    auto f = AdFill::parseText(json, labels, &error);
    EXPECT_TRUE(f) << error;
    return f.value_or(AdFill{});
}

AdsWorld::AdsWorld(const AdFill& fill)
    : store(PrefsStore::open(":memory:", nullptr)), a(*w.system<AdNetworkA>()), b(*w.system<AdNetworkB>()) {
    Log::setEcho(false);
    Log::clear();
    // The world gets a raw pointer; store is declared before w and so is destroyed after it.
    w.setPrefs(store.get());
    a.setFill(fill);
    b.setFill(fill);
    SceneObject* ads = w.createObject("Ads");
    ads->tag = "ads";
    manager = static_cast<AdsScript*>(ads->addByTypeName("AdsScript"));
    SceneObject* videoads = w.createObject("VideoAds");
    videoads->tag = "videoads";
    panel1 = static_cast<adsdisplay1*>(videoads->addByTypeName("adsdisplay1"));
    panel2 = static_cast<adsdisplay2*>(videoads->addByTypeName("adsdisplay2"));
}

void AdsWorld::addController() {
    SceneObject* statics = w.createObject("Static");
    statics->tag = "Static";
    statics->addByTypeName("Script_Main")->setEnabled(false);
}

void AdsWorld::frames(int n) {
    for (int i = 0; i < n; ++i) w.step(1.0f / 60.0f);
}

std::vector<std::string> AdsWorld::takeAdCalls() {
    std::vector<std::string> out;
    const auto& events = w.events();
    // seen_ also moves past records of other kinds, so the next take starts after everything
    // already read.
    for (; seen_ < events.size(); ++seen_) {
        const auto& e = events[seen_];
        if (e["kind"] != "ad") continue;
        std::string line = e["network"].get<std::string>();
        line.append(" ").append(e["call"].get<std::string>());
        // The order of these optional keys fixes the line, as in "A load interstitial Highest",
        // where "what" comes before "tier".
        for (const char* k : {"what", "tier", "name", "result"})
            if (e.contains(k)) line.append(" ").append(e[k].get<std::string>());
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> AdsWorld::takeLog() {
    auto lines = Log::recent();
    Log::clear();
    return lines;
}

} // namespace dh::test

/*
 * Connects the command line's service options to the world's ad networks, ad screen and analytics.
 * Options are first read one argument at a time into a ServiceOptions, which setUpServices then
 * applies to a world. The same label list goes into fills parsed from a spec and into the windowed
 * default, so they agree on the ads' names. A service the world lacks is passed over.
 */
#include "app/Services.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "ads/AdsScript.h"
#include "core/BuildSettings.h"
#include "platform/World.h"
#include "platform/services/AdNetworkA.h"
#include "platform/services/AdNetworkB.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"

namespace dh {

namespace {

// About a second of frames before a test ad is ready in a window.
constexpr int kWindowFillFrames = 60;

std::vector<std::string> adLabels() {
    std::vector<std::string> labels = AdsScript::tierNames();
    labels.emplace_back(RewardBasedVideoAd::kLabel);
    return labels;
}

} // namespace

std::optional<AdFill> parseAdFill(const nlohmann::json& spec, std::string* error) {
    return AdFill::parse(spec, adLabels(), error);
}

void setAdFill(World& world, const AdFill& fill) {
    if (auto* a = world.system<AdNetworkA>()) a->setFill(fill);
    if (auto* b = world.system<AdNetworkB>()) b->setFill(fill);
}

ServiceArg readServiceOption(const std::vector<std::string>& args, std::size_t& i, ServiceOptions& o,
                             std::string* error) {
    const std::string& a = args[i];
    // Checked before anything is touched, so on NotMine the index and the options are unchanged
    // and the caller can try the argument elsewhere.
    if (a != "--adfill" && a != "--analytics-status" && a != "--analytics-url") return ServiceArg::NotMine;
    auto bad = [&](const std::string& msg) {
        if (error) *error = msg;
        return ServiceArg::Bad;
    };
    if (i + 1 >= args.size()) return bad(a + " needs a value");
    const std::string& v = args[++i];
    if (a == "--adfill") {
        std::string why;
        o.adfill = AdFill::parseText(v, adLabels(), &why);
        if (!o.adfill) return bad("--adfill: " + why);
        // Kept once the parse has succeeded, so the text and the parsed fill are set together.
        o.adfillSpec = v;
    } else if (a == "--analytics-status") {
        const auto r = std::from_chars(v.data(), v.data() + v.size(), o.analyticsStatus);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "3x", where it has already read 3.
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
            return bad("--analytics-status needs an integer");
    } else {
        if (!UrlOpener::acceptable(v)) return bad("--analytics-url needs an http or https address");
        o.analyticsUrl = v;
    }
    return ServiceArg::Read;
}

bool setUpServices(World& world, const ServiceOptions& o, bool windowed, const std::string& storePath,
                   std::string* error) {
    setAdFill(world, o.adfill.value_or(windowed ? AdFill::everything(adLabels(), kWindowFillFrames) : AdFill{}));
    if (auto* screen = world.system<AdScreen>()) screen->setInteractive(windowed);
    auto* analytics = world.system<Analytics>();
    if (!analytics) return true;
    analytics->setDependencyStatus(o.analyticsStatus);
    analytics->setWaitForChecks(!windowed);
    AnalyticsUploader::Options upload;
    upload.storePath = storePath;
    upload.url = o.analyticsUrl.value_or(std::string(settings::AnalyticsUrl));
    // With nothing to keep events in and nowhere to send them, no queue is opened, and that counts
    // as success.
    if (storePath == ":memory:" && upload.url.empty()) return true;
    return analytics->openQueue(std::move(upload), error);
}

} // namespace dh

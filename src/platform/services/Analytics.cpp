#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

namespace dh {

void RecordingAnalytics::logEvent(const std::string& name, const Params& params) {
    if (failing_) throw std::runtime_error("analytics client is not started");
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    world_.recordEvent("analytics", {{"name", name}, {"params", p}});
}

AnalyticsClient& Analytics::client() {
    if (!client_) client_ = std::make_unique<RecordingAnalytics>(world());
    return *client_;
}

static const bool registered = World::registerSystem(typeid(Analytics), [] { return std::make_unique<Analytics>(); });

} // namespace dh

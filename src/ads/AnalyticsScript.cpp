#include "ads/AnalyticsScript.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"

namespace dh {

Ref<AnalyticsScript> AnalyticsScript::live_;

namespace {

// Runs on the checking thread: it touches only the client and the log.
void dependenciesChecked(const DependencyTask& task) {
    const int status = task.result();
    if (status == 0) {
        task.client().takeDefaultInstance();
    } else {
        Log::line("Could not resolve all analytics client dependencies: " + std::to_string(status));
    }
}

} // namespace

void AnalyticsScript::onCreate() {
    live_ = this;
    world().keepOnLoad(object());
    static const DependencyTask::Handler handler = dependenciesChecked;
    if (auto* analytics = world().system<Analytics>()) analytics->checkAndFixDependenciesAsync()->continueWith(handler);
}

void AnalyticsScript::LogEventCustom(const std::string& action, const std::string& paramName, std::int32_t number) {
    AnalyticsScript* script = live_.get();
    if (!script) return;
    if (auto* analytics = script->world().system<Analytics>()) {
        try {
            analytics->client().logEvent(action, {{paramName, number}});
        } catch (const std::exception&) {
            // Logging an event never holds up the game.
        }
    }
}

DH_REGISTER(AnalyticsScript) {}

} // namespace dh

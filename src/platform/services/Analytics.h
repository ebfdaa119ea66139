#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"

namespace dh {

// The analytics service's client: named events with integer parameters.
class AnalyticsClient {
public:
    using Params = std::vector<std::pair<std::string, int>>;
    virtual ~AnalyticsClient() = default;
    // May throw; callers on the game's paths catch and go on.
    virtual void logEvent(const std::string& name, const Params& params) = 0;
};

// The world's analytics: by default a client that records each event for the sim dump
// ({"kind": "analytics", "name": ..., "params": {...}}).
class Analytics : public WorldSystem {
public:
    AnalyticsClient& client();
    void setClient(std::unique_ptr<AnalyticsClient> client) { client_ = std::move(client); }

private:
    std::unique_ptr<AnalyticsClient> client_;
};

// Records events in the world's event list; `failing` makes every call throw, for tests of callers.
class RecordingAnalytics : public AnalyticsClient {
public:
    RecordingAnalytics(World& world, bool failing = false) : world_(world), failing_(failing) {}
    void logEvent(const std::string& name, const Params& params) override;

private:
    World& world_;
    bool failing_;
};

} // namespace dh

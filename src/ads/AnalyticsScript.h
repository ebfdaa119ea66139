#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"

namespace dh {

// Starts the analytics client once per run, on an object that survives scene loads, and offers
// one operation for logging a custom event.
class AnalyticsScript : public Behaviour {
public:
    void onCreate() override;
    // One event `action` with one integer parameter, through the client of the live analytics object.
    static void LogEventCustom(const std::string& action, const std::string& paramName, std::int32_t number);

private:
    static Ref<AnalyticsScript> live_;
};

} // namespace dh

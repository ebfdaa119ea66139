#pragma once
#include <optional>

namespace dh {

// Whether the network is reachable: the machine's real state (a default route on an interface that
// is up), unless a run says otherwise (--online / --offline, a sim "online" step). Process-wide,
// as the device's own state is.
class Network {
public:
    static bool reachable();
    static void setOverride(std::optional<bool> online);
    static std::optional<bool> override();
    // The machine's state, ignoring any override.
    static bool machineOnline();
};

} // namespace dh

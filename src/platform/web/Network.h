#pragma once
#include <filesystem>
#include <optional>

namespace dh {

// Whether the network is reachable: the machine's real state (a default route, IPv4 or IPv6, on an
// interface that is up), unless a run says otherwise (--online / --offline, a sim "online" step).
// Process-wide, as the device's own state is.
class Network {
public:
    // Where the kernel tells its routes and interfaces; tests point these at fixture files.
    struct Files {
        std::filesystem::path ipv4Routes = "/proc/net/route";
        std::filesystem::path ipv6Routes = "/proc/net/ipv6_route";
        std::filesystem::path interfaces = "/sys/class/net";
    };

    static bool reachable();
    static void setOverride(std::optional<bool> online);
    static std::optional<bool> override();
    // The machine's state, ignoring any override.
    static bool machineOnline();
    static bool machineOnline(const Files& files);
};

} // namespace dh

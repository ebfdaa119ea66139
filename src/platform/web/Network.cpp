#include "platform/web/Network.h"

#include <fstream>
#include <sstream>
#include <string>

namespace dh {

namespace {

std::optional<bool>& overrideValue() {
    static std::optional<bool> value;
    return value;
}

constexpr unsigned long kRouteUp = 0x1;      // RTF_UP
constexpr unsigned long kRouteReject = 0x200; // RTF_REJECT: an "unreachable" route
constexpr unsigned long kLinkUp = 0x1;        // IFF_UP
constexpr unsigned long kLoopback = 0x8;      // IFF_LOOPBACK

bool usableRoute(unsigned long flags) {
    return (flags & kRouteUp) && !(flags & kRouteReject);
}

// Switched on, not the loopback, and a link that is up ("unknown" where the driver does not say,
// as for tunnels and point-to-point links). The flags file does not carry IFF_RUNNING.
bool interfaceUp(const std::filesystem::path& interfaces, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    std::ifstream flagsFile(interfaces / name / "flags");
    unsigned long flags = 0;
    if (!(flagsFile >> std::hex >> flags) || !(flags & kLinkUp) || (flags & kLoopback)) return false;
    std::ifstream stateFile(interfaces / name / "operstate");
    std::string state;
    stateFile >> state;
    return state == "up" || state == "unknown";
}

// Columns: Iface Destination Gateway Flags ..., after a header line; a default route has
// destination 0.
bool ipv4DefaultRoute(const Network::Files& files) {
    std::ifstream routes(files.ipv4Routes);
    std::string line;
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway;
        unsigned long flags = 0;
        if (!(row >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        if (destination == "00000000" && usableRoute(flags) && interfaceUp(files.interfaces, iface)) return true;
    }
    return false;
}

// Columns: destination, its prefix length, source, its prefix length, next hop, metric, reference
// count, use, flags, device; no header. A default route is ::/0.
bool ipv6DefaultRoute(const Network::Files& files) {
    std::ifstream routes(files.ipv6Routes);
    std::string line;
    while (std::getline(routes, line)) {
        std::istringstream row(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, iface;
        unsigned long flags = 0;
        if (!(row >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> std::hex >>
              flags >> iface))
            continue;
        if (destination == std::string(32, '0') && prefix == "00" && usableRoute(flags) &&
            interfaceUp(files.interfaces, iface))
            return true;
    }
    return false;
}

} // namespace

bool Network::machineOnline(const Files& files) {
    return ipv4DefaultRoute(files) || ipv6DefaultRoute(files);
}

bool Network::machineOnline() {
    return machineOnline(Files{});
}

bool Network::reachable() {
    const auto& o = overrideValue();
    return o ? *o : machineOnline();
}

void Network::setOverride(std::optional<bool> online) {
    overrideValue() = online;
}

std::optional<bool> Network::override() {
    return overrideValue();
}

} // namespace dh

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

// The interface's flags in /sys hold IFF_UP (1) and IFF_RUNNING (0x40).
bool interfaceUp(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return false;
    std::ifstream in("/sys/class/net/" + name + "/flags");
    unsigned long flags = 0;
    if (!(in >> std::hex >> flags)) return false;
    return (flags & 0x1) && (flags & 0x40);
}

} // namespace

bool Network::machineOnline() {
    // Columns: Iface Destination Gateway Flags ...; a default route has destination 0 and RTF_UP.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);
    while (std::getline(routes, line)) {
        std::istringstream row(line);
        std::string iface, destination, gateway;
        unsigned long flags = 0;
        if (!(row >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        if (destination == "00000000" && (flags & 0x1) && interfaceUp(iface)) return true;
    }
    return false;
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

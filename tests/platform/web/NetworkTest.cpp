/*
 * Checks how Network::machineOnline() judges a machine from files that the tests write themselves.
 * The fixture lays out route tables and interface folders under the test's own directory, and
 * files() hands their paths to the call. One test runs a table of cases that combine routes with
 * the state of eth0; the other feeds in interface names that would lead out of the interfaces
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/web/Network.h"
#include "support/TestFolder.h"

namespace dh::test {
namespace {

// Route tables and interfaces as the kernel lists them, taken from real machines.
const std::string kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Addresses are hexadecimal in little-endian byte order, so 010200C0 is the gateway 192.0.2.1.
// Destination and mask are both zero, which makes this the default route.
const std::string kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
const std::string kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const std::string kIpv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                 "fd000000000000000000000000000001 00000400 00000003 00000000 00000003     eth0\n";
// The prefix length is hexadecimal too: 40 means 64 bits.
const std::string kIpv6Subnet = "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
                                "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
// The kernel's own "unreachable" default on the loopback, present on every machine with IPv6.
const std::string kIpv6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                     "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

class NetworkFiles : public TestFolder {
protected:
    Network::Files files() const { return {dir / "route", dir / "ipv6_route", dir / "net"}; }
    void write(const std::filesystem::path& p, const std::string& text) const {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void interface(const std::string& name, const std::string& flags, const std::string& state) const {
        write(dir / "net" / name / "flags", flags + "\n");
        write(dir / "net" / name / "operstate", state + "\n");
    }
};

TEST_F(NetworkFiles, ADefaultRouteOfEitherFamilyOnAnInterfaceThatIsUp) {
    const struct Case {
        const char* name;
        std::string ipv4; // contents of the IPv4 table; "-" for no file
        std::string ipv6;
        // Bit 0 of the flags says that the interface is switched on: 0x1003 and 0x1091 have it,
        // 0x1002 does not.
        std::string flags, state; // of eth0
        bool online;
    } cases[] = {
        {"IPv4 default", kIpv4Header + kIpv4Default + kIpv4Subnet, kIpv6Unreachable, "0x1003", "up", true},
        {"IPv6 only", kIpv4Header, kIpv6Subnet + kIpv6Default + kIpv6Unreachable, "0x1003", "up", true},
        {"IPv6 only, no IPv4 table", "-", kIpv6Default, "0x1003", "up", true},
        {"only local subnets", kIpv4Header + kIpv4Subnet, kIpv6Subnet + kIpv6Unreachable, "0x1003", "up", false},
        {"only the loopback's unreachable default", kIpv4Header, kIpv6Unreachable, "0x1003", "up", false},
        {"interface switched off", kIpv4Header + kIpv4Default, kIpv6Default, "0x1002", "up", false},
        {"cable out", kIpv4Header + kIpv4Default, kIpv6Default, "0x1003", "down", false},
        {"link state not reported (tunnel)", kIpv4Header, kIpv6Default, "0x1091", "unknown", true},
        {"no tables at all", "-", "-", "0x1003", "up", false},
        {"garbage", "x\n\n\t", "0 0 0\nnot a route at all\n", "0x1003", "up", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a table written for the previous case would still be there when this one
        // asks for no file.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (c.ipv4 != "-") write(dir / "route", c.ipv4);
        if (c.ipv6 != "-") write(dir / "ipv6_route", c.ipv6);
        interface("eth0", c.flags, c.state);
        // The loopback is switched on in every case (0x9 has bit 0), so its unreachable default
        // has to be turned down for the route itself, not for the interface's state.
        interface("lo", "0x9", "unknown");
        EXPECT_EQ(Network::machineOnline(files()), c.online);
    }
}

TEST_F(NetworkFiles, ARouteNamesOnlyAnInterfaceItself) {
    // An interface name from the table is a folder name under the interfaces, never a path.
    write(dir / "up" / "flags", "0x1003\n");
    // Joined to the interfaces folder, "../up" would lead here and find an interface that looks
    // up, so a false answer shows that the name was refused.
    write(dir / "up" / "operstate", "up\n");
    for (const char* iface : {"../up", "..", "a/b"}) {
        SCOPED_TRACE(iface);
        write(dir / "ipv6_route", "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                  "fd000000000000000000000000000001 00000400 00000003 00000000 00000003 " +
                                      std::string(iface) + "\n");
        // No interface is written in this test, so the folder is made here; a path through
        // "net/.." resolves only if "net" exists.
        std::filesystem::create_directories(dir / "net");
        EXPECT_FALSE(Network::machineOnline(files()));
    }
}

} // namespace
} // namespace dh::test

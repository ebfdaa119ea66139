#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdFill.h"

namespace dh {

class World;

// The services' settings on the command line of dinohunt, sim and shot: what the simulated ad
// networks fill (--adfill SPEC), what the analytics client's dependency check reports
// (--analytics-status N) and where analytics events are uploaded (--analytics-url URL).
struct ServiceOptions {
    std::optional<AdFill> adfill;
    std::optional<std::string> adfillSpec; // the --adfill text as given, for a recording to carry
    int analyticsStatus = 0;
    std::optional<std::string> analyticsUrl;
};

enum class ServiceArg { NotMine, Read, Bad };
// Reads args[i] and its value when it is one of the service options (i then points at the value).
ServiceArg readServiceOption(const std::vector<std::string>& args, std::size_t& i, ServiceOptions& o,
                             std::string* error);

// An --adfill setting with the labels the game's ads carry (the interstitial tiers and "rewarded").
std::optional<AdFill> parseAdFill(const nlohmann::json& spec, std::string* error);
void setAdFill(World& world, const AdFill& fill);

// Sets the world's services up. Headless runs: nothing fills unless asked, ads end on the next
// frame, the analytics check completes at a fixed frame. A window: test ads fill after about a
// second and the player watches them. `storePath` is the store's file (":memory:" for none).
// Analytics events go into the store's queue when the store is a file or an endpoint is set; false
// with one line when the queue cannot be opened.
bool setUpServices(World& world, const ServiceOptions& o, bool windowed, const std::string& storePath,
                   std::string* error);

} // namespace dh

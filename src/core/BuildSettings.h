#pragma once
#include <string_view>

// Settings of this build: addresses and identifiers that are configuration, not logic.
namespace dh::settings {
// Replays name the version that recorded them; another version may play them differently.
constexpr std::string_view Version = "0.2.0";
constexpr std::string_view PackageId = "io.dinohunt.game";
constexpr std::string_view StorePageUrl = "https://play.google.com/store/apps/details?id=io.dinohunt.game";
constexpr std::string_view MoreGamesUrl = "https://play.google.com/store/apps/developer?id=Dinohunt+Games";
// Remote config and cross-promotion. The document hosts sit under a reserved example domain, so an
// unconfigured build falls back to its packaged copy; --config-url points a run elsewhere.
constexpr std::string_view AllInOneXmlUrl = "https://config.dinohunt.example/gameconfigs/allinone.xml";
constexpr std::string_view LocalXmlResource = "GameConfigs.xml";
constexpr std::string_view GameServicesClientId = "104739562810";
constexpr std::string_view LeaderboardId = "CgkIyNDh5ZQdEAIQAQ";
constexpr std::string_view PublisherName = "Dinohunt Games";
constexpr std::string_view PromoCode = "DINOHUNT7";
// Where analytics events are uploaded; empty: they stay in the store's file.
constexpr std::string_view AnalyticsUrl = "";
} // namespace dh::settings

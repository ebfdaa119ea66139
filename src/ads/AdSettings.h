#pragma once
#include <string_view>

// Settings of this build for the ad networks: identifiers in each network's own form.
namespace dh::adsettings {
constexpr std::string_view AppIdA = "dinohunt-a-app-7301";
constexpr std::string_view HighestUnitA = "dinohunt-a-unit-7301/interstitial-highest";
constexpr std::string_view HighUnitA = "dinohunt-a-unit-7301/interstitial-high";
constexpr std::string_view MedUnitA = "dinohunt-a-unit-7301/interstitial-med";
// The Mid and Low tiers share one unit.
constexpr std::string_view LowUnitA = "dinohunt-a-unit-7301/interstitial-low";
constexpr std::string_view RewardedUnitA = "dinohunt-a-unit-7301/rewarded";
constexpr std::string_view GameIdB = "3190427";
constexpr bool TestModeB = true;
constexpr std::string_view PlacementB = "rewardedVideo";
} // namespace dh::adsettings

#pragma once
#include <string_view>

// Names the ad folder reaches in other folders, and its own names other folders call.
namespace dh::contracts {
// The menu's controller (menus): the flag cleared before each counted video, and the count.
constexpr std::string_view MenuType = "Ui_Scripts";
constexpr std::string_view MenuOnce = "once";
constexpr std::string_view MenuWatchVideo = "Watch_A_Video";
// The ad manager as levels, the loading screen, the controller and the menu call it.
constexpr std::string_view AdsType = "AdsScript";
constexpr std::string_view AdsCoinsEnabled = "CoinsEnabled";
constexpr std::string_view AdsShowInterstitial = "ShowInterstitial";
constexpr std::string_view AdsShowRewardedVideo = "ShowRewardBasedVideo";
} // namespace dh::contracts

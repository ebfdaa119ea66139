/*
 * Compile-time strings that give each scene name and object tag a single spelling for all code
 * that looks things up by them.
 */
#pragma once
#include <string_view>

// The names scenes and behaviours find each other by.
namespace dh::scenes {
constexpr std::string_view Start = "Start";
constexpr std::string_view MainMenu = "MainMenu";
constexpr std::string_view Loading = "Loading";
constexpr std::string_view GamePlay = "GamePlay";
} // namespace dh::scenes

namespace dh::tags {
constexpr std::string_view Static = "Static";
constexpr std::string_view UI = "UI";
constexpr std::string_view Btn = "Btn";
// The value is lower case, unlike the constant's name, and the value is what a lookup compares.
constexpr std::string_view Ads = "ads";
constexpr std::string_view VideoAds = "videoads";
constexpr std::string_view Dead = "Dead";
// Same text as scenes::Start; the different constant name keeps the tag and the scene apart.
constexpr std::string_view StartTag = "Start";
constexpr std::string_view Dino = "Dino";
constexpr std::string_view Head = "Head";
constexpr std::string_view Brain = "Brain";
constexpr std::string_view Heart = "Heart";
constexpr std::string_view Lung = "Lung";
constexpr std::string_view TRex = "TRex";
} // namespace dh::tags

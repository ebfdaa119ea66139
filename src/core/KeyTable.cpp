/*
 * Decides which type a store key must hold. Fixed names are looked up in two lists, while numbered
 * and per-control keys are recognised by their shape, so a new key has to be covered here before a
 * check against the game's table accepts it. No key maps to Text, so a string entry does not match
 * any game key.
 */
#include "core/KeyTable.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/PrefsKeys.h"

namespace dh::keys {

namespace {

constexpr std::array kIntKeys = {
    Lev,      MaxLev,   TCoins,         SelGun,          Rate,      Amrif,    Pdr,   Shot2,
    Smg,      Shot,     Sniper,         Thumper,         Minigun,   M64c,     Qk,    Cq16,
    Slugger,  Carbine,  Scrifle,        sound,           FirstTime, FromWin,  Bonus, MenuAd,
    PopupGun, PopupLev, SceneLoadCount, SharkLevelPopup, RatePopup, displayed, LookSpeed, LookInvert, FpsCap, TextSize,
    XrayPalette, TouchSize};
constexpr std::array kFloatKeys = {G4, G5, G9};

// "Watchavideo0" to "Watchavideo13".
bool isVideoCounter(std::string_view key) {
    if (!key.starts_with(WatchavideoPrefix)) return false;
    const std::string_view digits = key.substr(WatchavideoPrefix.size());
    // The key is built with std::to_string, which writes no leading zeros, so Watchavideo07 is not
    // a key although Watchavideo7 is.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    int position = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // Watchavideo1x.
    return ec == std::errc() && end == digits.data() + digits.size() && position >= 0 && position <= 13;
}

// "TouchFireX", "TouchStickY", ...: a moved control's centre.
bool isTouchPlace(std::string_view key) {
    // At least one character of control name plus the axis letter must follow the prefix; for a
    // bare Touch the length computed below would wrap round to a huge size_t.
    if (!key.starts_with(TouchPrefix) || key.size() < TouchPrefix.size() + 2) return false;
    const char axis = key.back();
    const std::string_view control = key.substr(TouchPrefix.size(), key.size() - TouchPrefix.size() - 1);
    return (axis == 'X' || axis == 'Y') &&
           std::find(std::begin(TouchControlNames), std::end(TouchControlNames), control) != std::end(TouchControlNames);
}

} // namespace

std::optional<KeyType> typeOf(std::string_view key) {
    for (std::string_view k : kIntKeys)
        if (k == key) return KeyType::Int;
    for (std::string_view k : kFloatKeys)
        if (k == key) return KeyType::Float;
    if (isVideoCounter(key) || isTouchPlace(key)) return KeyType::Int;
    return std::nullopt;
}

std::string_view typeName(KeyType type) {
    switch (type) {
    case KeyType::Int:
        return "int";
    case KeyType::Float:
        return "float";
    case KeyType::Text:
        return "string";
    }
    return "";
}

} // namespace dh::keys

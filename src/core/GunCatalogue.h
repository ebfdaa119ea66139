#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// Which kit gun behaviour a gun object carries: it picks the reload and fire operations used.
enum class GunKind { Generic, Shotgun, Sniper, Thumper, MiniGun, Slugger };

std::string_view gunKindName(GunKind kind);
std::optional<GunKind> gunKindFromName(std::string_view name);

struct GunRow {
    int index;    // 1..14, the value stored under "SelGun"
    int position; // index - 1: the order of every per-gun array in the scenes
    std::string_view ownershipKey;
    std::optional<int> price;                    // coins; none for the free first gun
    std::optional<std::string_view> costLabel;   // text of the shop's cost button
    GunKind kind;
    std::optional<std::string_view> videoExtraKey; // float key grown by 0.2 per counted video

    // "Watchavideo<position>": formed from the position, not the index.
    std::string videoCounterKey() const;
};

// The fixed table of the fourteen guns shared by the loadout and the shop.
class GunCatalogue {
public:
    static constexpr int kCount = 14;

    static const std::array<GunRow, kCount>& rows();
    // nullptr when out of range.
    static const GunRow* byIndex(int index);
    static const GunRow* byPosition(int position);
};

} // namespace dh

/*
 * Keeps the gun table and the link between a gun kind and the name of its behaviour type. Lookups
 * go straight to an array slot, by index from 1 or by position from 0, so the order of the rows is
 * part of the data. The rows are constants, so returned pointers and references stay valid for the
 * whole run.
 */
#include "core/GunCatalogue.h"

#include "core/Contracts.h"
#include "core/PrefsKeys.h"

namespace dh {

namespace {

// In GunKind's order.
const std::array<const TypeName*, 6> kKinds = {&contract::Generic::type, &contract::Shotgun::type,
                                               &contract::Sniper::type,  &contract::Thumper::type,
                                               &contract::MiniGun::type, &contract::Slugger::type};

// Row i must hold position i and index i + 1, since the lookups do not compare those fields. A
// missing row would still compile and leave a zeroed one at the end. The price and its label are
// separate values to change together.
constexpr std::array<GunRow, GunCatalogue::kCount> kGuns = {{
    {1, 0, keys::Amrif, std::nullopt, std::nullopt, GunKind::Generic, std::nullopt},
    {2, 1, keys::Pdr, 5000, "5000", GunKind::Generic, std::nullopt},
    {3, 2, keys::Shot2, 6000, "6000", GunKind::Shotgun, std::nullopt},
    {4, 3, keys::Smg, 7500, "7500", GunKind::Generic, std::nullopt},
    {5, 4, keys::Shot, 8500, "8500", GunKind::Generic, keys::G4},
    {6, 5, keys::Sniper, 10000, "10000", GunKind::Sniper, keys::G5},
    {7, 6, keys::Thumper, 12000, "12000", GunKind::Thumper, std::nullopt},
    {8, 7, keys::Minigun, 13000, "13000", GunKind::MiniGun, std::nullopt},
    {9, 8, keys::M64c, 13500, "13500", GunKind::Generic, std::nullopt},
    {10, 9, keys::Qk, 14000, "14000", GunKind::Generic, keys::G9},
    {11, 10, keys::Cq16, 14500, "14500", GunKind::Generic, std::nullopt},
    {12, 11, keys::Slugger, 15000, "15000", GunKind::Slugger, std::nullopt},
    {13, 12, keys::Carbine, 15500, "15500", GunKind::Generic, std::nullopt},
    {14, 13, keys::Scrifle, 16000, "16000", GunKind::Generic, std::nullopt},
}};

} // namespace

std::string_view gunKindName(GunKind kind) { return kKinds[static_cast<std::size_t>(kind)]->type(); }

// Inverts gunKindName by searching the same array, whose slot number is the enum value.
std::optional<GunKind> gunKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i]->type() == name) return static_cast<GunKind>(i);
    return std::nullopt;
}

std::string GunRow::videoCounterKey() const { return keys::watchavideo(position); }

const std::array<GunRow, GunCatalogue::kCount>& GunCatalogue::rows() { return kGuns; }

// Index 6 reads slot 5, the Sniper row at 10000; 0, which SelGun uses for no gun, gives nullptr.
const GunRow* GunCatalogue::byIndex(int index) {
    if (index < 1 || index > kCount) return nullptr;
    return &kGuns[static_cast<std::size_t>(index - 1)];
}

const GunRow* GunCatalogue::byPosition(int position) {
    if (position < 0 || position >= kCount) return nullptr;
    return &kGuns[static_cast<std::size_t>(position)];
}

} // namespace dh

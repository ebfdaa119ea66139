/*
 * Checks the gun catalogue as a fixed table of fourteen guns that can be reached by a one-based
 * index or a zero-based position. One test compares chosen rows with literal values. Another walks
 * the whole table and checks that both lookups, the raw row array, the preference keys and the
 * shop label agree. The rest cover the video counter keys, lookups outside the table and the
 * conversion between gun kinds and their names.
 */
#include "core/GunCatalogue.h"
#include "core/PrefsKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace dh {
namespace {

// Spells out expected values as literals, so a changed key string or price shows up here even if
// the shared constants change with it. Indices 4, 9, 11 and 13 are left to the consistency test
// below.
TEST(GunCatalogueTest, RowsMatchTheCatalogue) {
    struct Case {
        int index;
        std::string_view key;
        std::optional<int> price;
        GunKind kind;
        std::optional<std::string_view> extra;
    };
    const Case cases[] = {
        {1, "Amrif", std::nullopt, GunKind::Generic, std::nullopt},
        {2, "Pdr", 5000, GunKind::Generic, std::nullopt},
        {3, "Shot2", 6000, GunKind::Shotgun, std::nullopt},
        {5, "Shot", 8500, GunKind::Generic, "G4"},
        {6, "Sniper", 10000, GunKind::Sniper, "G5"},
        {7, "Thumper", 12000, GunKind::Thumper, std::nullopt},
        {8, "Minigun", 13000, GunKind::MiniGun, std::nullopt},
        {10, "Qk", 14000, GunKind::Generic, "G9"},
        {12, "Slugger", 15000, GunKind::Slugger, std::nullopt},
        {14, "Scrifle", 16000, GunKind::Generic, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const GunRow* row = GunCatalogue::byIndex(c.index);
        // The fatal form is needed because the lines below dereference the row; it ends the whole
        // test, so later cases are not tried after a missing row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->index, c.index);
        EXPECT_EQ(row->position, c.index - 1);
        EXPECT_EQ(row->ownershipKey, c.key);
        EXPECT_EQ(row->price, c.price);
        EXPECT_EQ(row->kind, c.kind);
        EXPECT_EQ(row->videoExtraKey, c.extra);
    }
}

TEST(GunCatalogueTest, EveryRowIsConsistent) {
    // Saved ownership depends on this order: entry 0 belongs to index 1 and entry 13 to index 14.
    const std::vector<std::string_view> keysInOrder = {
        keys::Amrif,   keys::Pdr, keys::Shot2, keys::Smg,  keys::Shot,    keys::Sniper,  keys::Thumper,
        keys::Minigun, keys::M64c, keys::Qk,   keys::Cq16, keys::Slugger, keys::Carbine, keys::Scrifle};
    std::set<std::string_view> extraKeys;
    int lastPrice = 0;
    for (int position = 0; position < GunCatalogue::kCount; ++position) {
        SCOPED_TRACE(position);
        const GunRow* row = GunCatalogue::byPosition(position);
        ASSERT_NE(row, nullptr);
        // Pointer equality shows that both lookups hand out the same stored row, not an equal
        // copy.
        EXPECT_EQ(row, GunCatalogue::byIndex(position + 1));
        EXPECT_EQ(row, &GunCatalogue::rows()[static_cast<std::size_t>(position)]);
        EXPECT_EQ(row->position, position);
        EXPECT_EQ(row->ownershipKey, keysInOrder[static_cast<std::size_t>(position)]);
        if (row->videoExtraKey) extraKeys.insert(*row->videoExtraKey);
        if (position == 0) {
            EXPECT_FALSE(row->price) << "the first gun is free";
            EXPECT_FALSE(row->costLabel);
            // lastPrice stays 0 here, so the second gun only has to cost more than nothing.
            continue;
        }
        ASSERT_TRUE(row->price && row->costLabel);
        EXPECT_EQ(*row->costLabel, std::to_string(*row->price)) << "the shop shows the price it charges";
        // Strictly rising: two neighbouring guns at the same price fail as well.
        EXPECT_GT(*row->price, lastPrice);
        lastPrice = *row->price;
    }
    // Comparing the collected set also proves that no row left out of the literal table carries
    // some other extra key.
    EXPECT_EQ(extraKeys, (std::set<std::string_view>{keys::G4, keys::G5, keys::G9}));
}

// The number is the position, one less than the index: gun 10 counts under "Watchavideo9".
TEST(GunCatalogueTest, VideoCounterKeyComesFromThePosition) {
    EXPECT_EQ(GunCatalogue::byIndex(1)->videoCounterKey(), "Watchavideo0");
    EXPECT_EQ(GunCatalogue::byIndex(10)->videoCounterKey(), "Watchavideo9");
    EXPECT_EQ(GunCatalogue::byIndex(14)->videoCounterKey(), "Watchavideo13");
    EXPECT_EQ(keys::watchavideo(13), "Watchavideo13");
}

TEST(GunCatalogueTest, OutOfRangeLookupsFindNothing) {
    // The extremes matter because index and position differ by one: subtracting 1 from INT_MIN
    // before a range check would overflow.
    for (int index : {0, 15, -1, INT_MIN, INT_MAX}) EXPECT_EQ(GunCatalogue::byIndex(index), nullptr) << index;
    for (int position : {-1, 14, INT_MIN, INT_MAX})
        EXPECT_EQ(GunCatalogue::byPosition(position), nullptr) << position;
}

TEST(GunCatalogueTest, KindNamesConvertBothWays) {
    const std::pair<GunKind, std::string_view> names[] = {
        {GunKind::Generic, "Generic"}, {GunKind::Shotgun, "Shotgun"}, {GunKind::Sniper, "Sniper"},
        {GunKind::Thumper, "Thumper"}, {GunKind::MiniGun, "MiniGun"}, {GunKind::Slugger, "Slugger"}};
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(gunKindName(kind), name);
        EXPECT_EQ(gunKindFromName(name), kind);
    }
    // Matching is exact: lower case, "Minigun" for "MiniGun" and a trailing space all give no
    // kind.
    for (std::string_view bad : {"", "generic", "Minigun", "Generic "})
        EXPECT_EQ(gunKindFromName(bad), std::nullopt) << '"' << bad << '"';
}

} // namespace
} // namespace dh

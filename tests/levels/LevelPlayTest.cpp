#include <gtest/gtest.h>

#include <map>

#include "LevelRun.h"
#include "app/Bot.h"
#include "dinos/Default_script.h"
#include "gameplay/Script_Main.h"

namespace dh::test {
namespace {

constexpr int kLevels = 20;

// A hunter that kills whatever is awake the moment it wakes.
TEST(LevelPlay, WinsLogTheMilestonesOfExactlyTheTableLevels) {
    const std::map<int, std::string> milestones = {
        {2, "Level2"}, {3, "Level3"}, {10, "Level10"}, {20, "Level20"}};
    for (int level = 1; level <= kLevels; ++level) {
        LevelRun r(level);
        ASSERT_TRUE(r.loaded) << r.error;
        const bool won = r.until(
            [&] {
                r.killEverythingAwake();
                return r.won();
            },
            200);
        ASSERT_TRUE(won) << "level " << level;
        EXPECT_FALSE(r.lost()) << "level " << level;
        const auto it = milestones.find(level);
        const std::vector<std::string> expected =
            it == milestones.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second};
        EXPECT_EQ(r.analytics(), expected) << "level " << level;
    }
}

TEST(LevelPlay, APlayerWhoDoesNothingLosesEveryLevel) {
    for (int level = 1; level <= kLevels; ++level) {
        LevelRun r(level);
        ASSERT_TRUE(r.loaded) << r.error;
        EXPECT_TRUE(r.until([&] { return r.lost(); }, 200)) << "level " << level;
    }
}

// The bar is full at 2 hit points: more would keep it standing still through the first hits.
TEST(LevelPlay, EveryDinosaurStartsWithAFullBarThatEachBodyHitShortens) {
    LevelRun r(1, false);
    ASSERT_TRUE(r.loaded) << r.error;
    int dinosaurs = 0;
    r.w.visit([&](SceneObject& o) {
        if (const auto* health = o.get<Default_script>()) {
            ++dinosaurs;
            EXPECT_EQ(health->Health_, 2) << o.path();
        }
    });
    EXPECT_GT(dinosaurs, 100);
}

// The bot's whole road: the mission screen's button, aim, fire control, reloads, the result.
Bot::Tally playWithGuns(int level, std::initializer_list<const char*> owned, int selected) {
    auto store = PrefsStore::open(":memory:", nullptr);
    for (const char* key : owned)
        store->setInt(key, 1);
    store->setInt("SelGun", selected);
    store->setInt("Lev", level - 1);
    Bot::Tally t;
    std::string error;
    EXPECT_TRUE(Bot::playLevel(*store, kDt, 1, t, &error)) << error;
    return t;
}

// The first gun reaches 150 m; the fourth, fifteenth and eighteenth levels put a target beyond
// that, so these wins need the walk toward it.
TEST(LevelPlay, TheBotWinsEveryLevelWithTheFirstGunAlone) {
    for (int level = 1; level <= kLevels; ++level) {
        const Bot::Tally t = playWithGuns(level, {"Amrif"}, 1);
        EXPECT_TRUE(t.finished && t.won) << "level " << level;
        EXPECT_GT(t.shots, 0);
        EXPECT_GE(t.hits, 1);
        EXPECT_LE(t.hits, t.shots);
        EXPECT_GE(t.kills, 1);
    }
}

// A shotgun (45 m) selected and the 90 m rifle owned on the seventh level: the raptors far off take
// the rifle, and once the last one has come within the shotgun's reach the bot goes back to it.
TEST(LevelPlay, TheBotChangesToTheGunThatReachesAndBack) {
    auto store = PrefsStore::open(":memory:", nullptr);
    store->setInt("Shot2", 1);
    store->setInt("Pdr", 1);
    store->setInt("SelGun", 3);
    store->setInt("Lev", 6);
    World world;
    world.setPrefs(store.get());
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("GamePlay", &error)) << error;
    Bot bot(world);
    std::vector<std::int32_t> held;
    while (!bot.finished() && world.time() < Bot::budget) {
        world.beginFrame(kDt);
        bot.act();
        world.runFrame();
        const Script_Main* main = Script_Main::Script_Main_Reference.get();
        if (main && main->enabled() && (held.empty() || held.back() != main->gunval)) held.push_back(main->gunval);
    }
    EXPECT_TRUE(bot.tally().won);
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(std::vector<std::int32_t>(held.begin(), held.begin() + 3), (std::vector<std::int32_t>{0, 1, 0}))
        << "shotgun, rifle, shotgun";
    EXPECT_EQ(held.back(), 0) << "the last raptor falls to the shotgun";
}

TEST(LevelPlay, TheBotWinsEveryLevelWithEveryGun) {
    for (int level = 1; level <= kLevels; ++level) {
        const Bot::Tally t = playWithGuns(level,
                                          {"Amrif", "Pdr", "Shot2", "Smg", "Shot", "Sniper", "Thumper",
                                           "Minigun", "M64c", "Qk", "Cq16", "Slugger", "Carbine", "Scrifle"},
                                          14);
        EXPECT_TRUE(t.finished && t.won) << "level " << level;
    }
}

} // namespace
} // namespace dh::test

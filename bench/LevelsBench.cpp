#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/Bot.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr const char* kGuns[] = {"Amrif",   "Pdr",  "Shot2", "Smg",  "Shot",    "Sniper",  "Thumper",
                                 "Minigun", "M64c", "Qk",    "Cq16", "Slugger", "Carbine", "Scrifle"};

// One level of "GamePlay" played by the bot headless, every gun owned. The load is not timed;
// "realtime" is game seconds played per wall second.
void playLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double game = 0, wall = 0;
    for (auto _ : state) {
        auto store = dh::PrefsStore::open(":memory:", nullptr);
        for (const char* key : kGuns)
            store->setInt(key, 1);
        store->setInt("SelGun", 6);
        store->setInt("Lev", level - 1);
        dh::World world;
        world.setPrefs(store.get());
        std::string error;
        if (!world.loadSceneNow("GamePlay", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        dh::Bot bot(world);
        const double start = world.time();
        const auto t0 = std::chrono::steady_clock::now();
        while (!bot.finished() && world.time() <= dh::Bot::budget) {
            world.beginFrame(kDt);
            bot.act();
            world.runFrame();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        game += world.time() - start;
        if (!bot.tally().won) state.SkipWithError("the bot lost the level");
    }
    state.counters["game_s"] = benchmark::Counter(game / static_cast<double>(state.iterations()));
    state.counters["realtime"] = benchmark::Counter(wall > 0 ? game / wall : 0);
}
BENCHMARK(playLevel)->Arg(1)->Arg(10)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr const char* kGuns[] = {"Amrif",   "Pdr",  "Shot2", "Smg",  "Shot",    "Sniper",  "Thumper",
                                 "Minigun", "M64c", "Qk",    "Cq16", "Slugger", "Carbine", "Scrifle"};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One level of "GamePlay" played by the bot headless, every gun owned. The load is not timed;
// "realtime" is game seconds played per wall second over the whole level, "steady" the same for the
// median frame. "longest_x" and "p99_x" are the longest and the 99th-percentile frame over the
// median one, in the thread's CPU time: on a shared machine a wall-clock longest frame is only the
// longest time the thread waited for a core. Every play of a level runs the same frames, so the
// "least_" counters take each frame at the least CPU time it took over the plays of a run: what
// other processes do to the caches and the core drops out, the frame's own cold start stays.
void playLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double game = 0, wall = 0;
    std::vector<double> frames, cpuFrames, leastFrames;
    bool aligned = true;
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
        double seconds = 0;
        std::size_t index = 0;
        const bool first = leastFrames.empty();
        while (!bot.finished() && world.time() <= dh::Bot::budget) {
            const double c0 = threadSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            world.beginFrame(kDt);
            bot.act();
            world.runFrame();
            const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const double cpu = threadSeconds() - c0;
            cpuFrames.push_back(cpu);
            frames.push_back(frame);
            seconds += frame;
            if (first)
                leastFrames.push_back(cpu);
            else if (index < leastFrames.size())
                leastFrames[index] = std::min(leastFrames[index], cpu);
            ++index;
        }
        aligned = aligned && index == leastFrames.size();
        state.SetIterationTime(seconds);
        wall += seconds;
        game += world.time() - start;
        if (!bot.tally().won) state.SkipWithError("the bot lost the level");
    }
    state.counters["game_s"] = benchmark::Counter(game / static_cast<double>(state.iterations()));
    state.counters["realtime"] = benchmark::Counter(wall > 0 ? game / wall : 0);
    if (frames.empty()) return;
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    const double median = frames[frames.size() / 2];
    state.counters["steady"] = benchmark::Counter(median > 0 ? kDt / median : 0);
    // The longest frames against the median one: one-off work left to the frames shows here.
    std::sort(cpuFrames.begin(), cpuFrames.end());
    const double cpuMedian = cpuFrames[cpuFrames.size() / 2];
    const double p99 = cpuFrames[cpuFrames.size() * 99 / 100];
    state.counters["longest_x"] = benchmark::Counter(cpuMedian > 0 ? cpuFrames.back() / cpuMedian : 0);
    state.counters["p99_x"] = benchmark::Counter(cpuMedian > 0 ? p99 / cpuMedian : 0);
    state.counters["median_us"] = benchmark::Counter(cpuMedian * 1e6);
    if (!aligned) return state.SkipWithError("two plays of the level ran different frames");
    std::sort(leastFrames.begin(), leastFrames.end());
    const double leastMedian = leastFrames[leastFrames.size() / 2];
    state.counters["least_longest_x"] = benchmark::Counter(leastFrames.back() / leastMedian);
    state.counters["least_p99_x"] = benchmark::Counter(leastFrames[leastFrames.size() * 99 / 100] / leastMedian);
    state.counters["least_median_us"] = benchmark::Counter(leastMedian * 1e6);
}
// What `dinohunt sim --bot --levels all` does: the twenty levels one after another, each loaded
// from a fresh store holding the first gun, loads included.
void allLevels(benchmark::State& state) {
    double game = 0;
    for (auto _ : state) {
        int won = 0;
        for (int level = 1; level <= 20; ++level) {
            auto store = dh::PrefsStore::open(":memory:", nullptr);
            store->setInt("Amrif", 1);
            store->setInt("SelGun", 1);
            store->setInt("Lev", level - 1);
            dh::Bot::Tally t;
            std::string error;
            if (!dh::Bot::playLevel(*store, kDt, 1, t, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            won += t.won ? 1 : 0;
            game += t.seconds;
        }
        state.counters["won"] = won;
    }
    // Game seconds played per wall second, loads included.
    state.counters["realtime"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}
BENCHMARK(allLevels)->Iterations(3)->Unit(benchmark::kSecond);

BENCHMARK(playLevel)->Arg(1)->Arg(10)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

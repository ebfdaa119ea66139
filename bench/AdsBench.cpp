// Main-thread cost of the ad and analytics calls the game makes, and the durable queue's pace.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/AdsScript.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/services/AdNetworkA.h"
#include "platform/services/Analytics.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEvents = 10000;

struct TempStore {
    fs::path dir;
    std::unique_ptr<dh::PrefsStore> store;
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "dh-analytics-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        store = dh::PrefsStore::open(dir / "prefs.db", nullptr);
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
    dh::AnalyticsUploader::Options options() const {
        dh::AnalyticsUploader::Options o;
        o.storePath = (dir / "prefs.db").string();
        return o;
    }
};

// 10,000 events logged by the game on the main thread, each handed to the durable queue; the
// writer thread stores them meanwhile. Time per iteration is the main thread's only.
void BM_LogTenThousandEvents(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dh::World>();
        auto& analytics = *world->system<dh::Analytics>();
        analytics.openQueue(temp.options(), nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) analytics.client().logEvent("Level10", {{"Achieved", 1}});
        state.PauseTiming();
        analytics.uploader()->flush();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_LogTenThousandEvents)->Unit(benchmark::kMillisecond);

// The same 10,000 events logged and then waited for until all are in the file.
void BM_LogAndStoreTenThousandEvents(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dh::World>();
        auto& analytics = *world->system<dh::Analytics>();
        analytics.openQueue(temp.options(), nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) analytics.client().logEvent("Level10", {{"Achieved", 1}});
        analytics.uploader()->flush();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_LogAndStoreTenThousandEvents)->Unit(benchmark::kMillisecond);

// One interstitial asked for with every tier loaded: the waterfall, the show and five new requests.
void BM_ShowInterstitial(benchmark::State& state) {
    dh::Log::setEcho(false);
    dh::World world;
    world.system<dh::AdNetworkA>()->setFill(dh::AdFill::everything(dh::AdsScript::tierNames(), 1));
    dh::SceneObject* ads = world.createObject("Ads");
    ads->tag = "ads";
    auto* manager = static_cast<dh::AdsScript*>(ads->addByTypeName("AdsScript"));
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        manager->ShowInterstitial();
        state.PauseTiming();
        world.step(1.0f / 60.0f); // delivers the events and ends the ad
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowInterstitial)->Unit(benchmark::kMicrosecond);

} // namespace

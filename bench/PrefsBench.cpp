/*
 * Times 10,000 integer writes to a preferences store, once on a file and once at SQLite's
 * in-memory path, so the gap between the results shows what the disk adds. One routine serves
 * both: keys and folder are built once, then each pass opens a fresh store.
 */
#include "platform/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10000;

// 10,000 int writes into a new store, each committed (and, on a file, synced) before the next.
void writeTenThousand(benchmark::State& state, bool onDisk) {
    std::string pattern = (fs::temp_directory_path() / "dh-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const fs::path dir = pattern;
    const fs::path path = onDisk ? dir / "prefs.db" : fs::path(":memory:");
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("key" + std::to_string(i));

    for (auto _ : state) {
        state.PauseTiming();
        // The side files go with the database, so no pass starts from an earlier one's journal.
        // Removing a name that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir / (std::string("prefs.db") + suffix));
        auto store = dh::PrefsStore::open(path, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) store->setInt(keys[static_cast<std::size_t>(i)], i);
        state.PauseTiming();
        // Released off the clock and before the next pass deletes the files.
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    fs::remove_all(dir);
}

void BM_PrefsWrites10kFile(benchmark::State& state) { writeTenThousand(state, true); }
void BM_PrefsWrites10kMemory(benchmark::State& state) { writeTenThousand(state, false); }

BENCHMARK(BM_PrefsWrites10kFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrefsWrites10kMemory)->Unit(benchmark::kMillisecond);

} // namespace

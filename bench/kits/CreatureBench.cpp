#include <benchmark/benchmark.h>

#include "platform/World.h"
#include "platform/kits/creatures/CreatureSpecies.h"
#include "platform/kits/creatures/DinoBuilder.h"

namespace dh {
namespace {

const std::string& speciesAt(const benchmark::State& state) {
    return CreatureSpecies::all()[static_cast<std::size_t>(state.range(0))].name;
}

// Building one dinosaur's part meshes, as it happens when a dinosaur is first activated.
void BM_BuildDinoMeshes(benchmark::State& state) {
    World w;
    SceneObject* dino = w.instantiate("Dinos/" + speciesAt(state));
    auto* builder = dino->get<DinoBuilder>();
    for (auto _ : state)
        builder->build();
    state.SetLabel(speciesAt(state));
}
BENCHMARK(BM_BuildDinoMeshes)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A whole dinosaur from its template: objects, components, colliders and meshes.
void BM_InstantiateDino(benchmark::State& state) {
    World w;
    for (auto _ : state) {
        SceneObject* dino = w.instantiate("Dinos/" + speciesAt(state));
        benchmark::DoNotOptimize(dino);
        state.PauseTiming();
        w.destroy(dino);
        w.step(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetLabel(speciesAt(state));
}
BENCHMARK(BM_InstantiateDino)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dh

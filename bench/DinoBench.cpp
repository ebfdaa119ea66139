// One frame of 50 dinosaurs, each with its health and an attack: the behaviours alone (the goal is
// under 0.1 ms) and the whole world step around them (physics, poses, renderers' followers).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

const char* const species[] = {"Raptor", "TRex", "Triceratops", "Stegosaurus", "Brachio"};
const char* const attacks[] = {"Attack_Default", "Attack_Player", "AttackScript", "Attacklev5script",
                               "ComeAndAttackScript"};

// The player and every goal lie 1000 units off, so no attack reaches its trigger between resets.
std::string herd(int count) {
    std::string s = R"({"objects": [
  {"name": "Static", "tag": "Static",
   "components": [{"type": "Script_Main", "enabled": false, "Player_ref": "#p", "LevelEnd_": "#end"}]},
  {"id": "p", "name": "Player", "position": [0, 0, 1000]},
  {"id": "end", "name": "LevelEnd", "active": false},
  {"name": "DeathSound", "tag": "Dead", "components": [{"type": "AudioSource", "clip": "dino_death"}]},
  {"id": "goal", "name": "Goal", "position": [0, 0, 1000]},
  {"id": "eaten", "name": "Eaten", "components": [{"type": "Image"}]})";
    for (int k = 0; k < count; ++k) {
        const std::string attack = attacks[k % 5];
        std::string fields;
        if (attack == "Attack_Player") fields = R"(, "Attack_speed": 0.2)";
        if (attack == "AttackScript") fields = R"(, "Endpos": "#goal", "tenthealth": "#eaten")";
        if (attack == "Attacklev5script") fields = R"(, "Endpos": "#goal", "Seperate_": true)";
        s += ",\n  {\"template\": \"Levels/Species/" + std::string(species[k / 2 % 5]) + "\", \"name\": \"Dino" +
             std::to_string(k) + "\", \"position\": [" + std::to_string((k % 10) * 12 - 54) + ", 0, " +
             std::to_string(k / 10 * 15) + "], \"components\": [{\"type\": \"" + attack + "\"" + fields +
             "}]}";
    }
    return s + "\n]}";
}

struct Herd {
    dh::World world;
    std::vector<dh::SceneObject*> dinos;
    std::vector<dh::Vec3> starts;
    std::vector<dh::Behaviour*> behaviours;

    explicit Herd(int count) {
        dh::Log::setEcho(false);
        std::string error;
        if (!world.loadSceneText("Herd", herd(count), &error)) throw std::runtime_error(error);
        world.step(1.0f / 60);
        for (int k = 0; k < count; ++k) {
            dh::SceneObject* d = world.findByName("Dino" + std::to_string(k));
            dinos.push_back(d);
            starts.push_back(d->position());
            for (const char* type : {"Default_script", attacks[k % 5]})
                behaviours.push_back(static_cast<dh::Behaviour*>(d->getByTypeName(type)));
        }
    }
    // Every 600 frames the herd goes back to where it started, so the charges never arrive.
    void maybeReset(long& frames) {
        if (++frames % 600 != 0) return;
        for (std::size_t k = 0; k < dinos.size(); ++k)
            dinos[k]->setPosition(starts[k]);
    }
};

void BM_DinoBehavioursOneFrame(benchmark::State& state) {
    Herd herd(50);
    long frames = 0;
    for (auto _ : state) {
        for (dh::Behaviour* b : herd.behaviours)
            b->onFrame();
        herd.maybeReset(frames);
    }
    state.counters["behaviours"] = static_cast<double>(herd.behaviours.size());
}
BENCHMARK(BM_DinoBehavioursOneFrame)->Unit(benchmark::kMicrosecond);

// The whole step per dinosaur should stay flat as the herd grows.
void BM_DinoWorldStepOneFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Herd herd(count);
    long frames = 0;
    for (auto _ : state) {
        herd.world.step(1.0f / 60);
        herd.maybeReset(frames);
    }
    state.counters["per_dino"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DinoWorldStepOneFrame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The same as a ratio measured in one run: a herd of 10 and one of 200 stepped in turn (twenty
// frames of the small one, one of the large one), so that both see the same machine. `ratio` is
// the large herd's step per dinosaur over the small one's; flat is 1.
void BM_DinoHerdStepRatio(benchmark::State& state) {
    Herd small(10), large(200);
    long smallFrames = 0, largeFrames = 0;
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        for (int i = 0; i < 20; ++i) {
            small.world.step(1.0f / 60);
            small.maybeReset(smallFrames);
        }
        const double t1 = threadSeconds();
        large.world.step(1.0f / 60);
        large.maybeReset(largeFrames);
        const double t2 = threadSeconds();
        smallTime += t1 - t0;
        largeTime += t2 - t1;
    }
    const double perSmall = smallTime / (20.0 * 10 * static_cast<double>(state.iterations()));
    const double perLarge = largeTime / (200.0 * static_cast<double>(state.iterations()));
    state.counters["per_dino_10_us"] = perSmall * 1e6;
    state.counters["per_dino_200_us"] = perLarge * 1e6;
    state.counters["ratio"] = perLarge / perSmall;
}
BENCHMARK(BM_DinoHerdStepRatio)->Unit(benchmark::kMicrosecond);

} // namespace

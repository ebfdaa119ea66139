#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "PlainTicker.h"

extern char** environ;

namespace dh {

// The cheapest per-frame behaviour: what the frame loop itself costs per behaviour.
class BenchTicker : public Behaviour {
public:
    int ticks = 0;
    void onFrame() override { ++ticks; }
};
DH_REGISTER(BenchTicker) {}

// A target for delayed calls, and a part with a few typical fields for the loaders.
class BenchTarget : public Behaviour {
public:
    int fired = 0;
    std::vector<Ref<SceneObject>> Parts;
    void Fire() { ++fired; }
};
DH_REGISTER(BenchTarget) {
    t.field("Parts", &BenchTarget::Parts).op("Fire", &BenchTarget::Fire);
}

class BenchPart : public Behaviour {
public:
    float Speed = 0;
    std::int32_t Count = 0;
    Vec3 Offset{0.0f};
    Ref<SceneObject> Owner;
};
DH_REGISTER(BenchPart) {
    t.field("Speed", &BenchPart::Speed)
        .field("Count", &BenchPart::Count)
        .field("Offset", &BenchPart::Offset)
        .field("Owner", &BenchPart::Owner);
}

namespace {

// The scenes measured here are the test suite's; the game and its child processes look there too.
[[maybe_unused]] const bool testScenes = ::setenv("DINOHUNT_TEST_SCENES", DINOHUNT_TEST_SCENE_DIR, 0) == 0;

namespace fs = std::filesystem;

constexpr int kObjects = 10000;
constexpr int kPartsPerCreature = 7;

std::string part(int i, const std::string& owner) {
    return R"({"name": "Part)" + std::to_string(i) + R"(", "position": [0, )" + std::to_string(i) +
           R"(, 0], "components": [{"type": "BenchPart", "Speed": 1.5, "Count": )" + std::to_string(i) +
           R"(, "Offset": [1, 2, 3], "Owner": ")" + owner + R"("}]})";
}

// A creature: a root with a target behaviour that lists its seven parts.
std::string creatureTemplate() {
    std::string parts, refs;
    for (int i = 0; i < kPartsPerCreature; ++i) {
        parts += (i ? ", " : "") + part(i, "");
        refs += std::string(i ? ", " : "") + "\"Part" + std::to_string(i) + "\"";
    }
    return R"({"name": "Creature", "tag": "Dino", "components": [{"type": "BenchTarget", "Parts": [)" + refs +
           "]}], \"children\": [" + parts + "]}";
}

// 1,000 roots of ten objects each, every object with a behaviour and a reference by id.
std::string bigScene() {
    std::string out = R"({"objects": [)";
    for (int r = 0; r < kObjects / 10; ++r) {
        const std::string id = std::string("r").append(std::to_string(r));
        out += (r ? ", " : "") + std::string(R"({"id": ")") + id + R"(", "name": "Root)" + std::to_string(r) +
               R"(", "components": [{"type": "BenchPart", "Owner": "#)" + id + R"("}], "children": [)";
        for (int c = 0; c < 9; ++c)
            out += (c ? ", " : "") + part(c, "#" + id);
        out += "]}";
    }
    return out + "]}";
}

// The generated scene and template live in a temporary assets folder for this process.
struct BenchAssets {
    fs::path dir;
    std::string sceneText;
    BenchAssets() {
        std::string pattern = (fs::temp_directory_path() / "dh-runtime-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates" / "Bench");
        sceneText = bigScene();
        std::ofstream(dir / "scenes" / "Bench10k.json") << sceneText;
        std::ofstream(dir / "templates" / "Bench" / "Creature.json") << creatureTemplate();
        setenv("DINOHUNT_ASSETS", dir.c_str(), 1);
    }
    ~BenchAssets() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};
BenchAssets& assets() {
    static BenchAssets a;
    return a;
}

// Time per behaviour in a frame of N trivial per-frame behaviours, each on its own object.
void BM_FrameStep(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    World w;
    for (int i = 0; i < n; ++i)
        w.createObject(std::string("T").append(std::to_string(i)))->add<BenchTicker>();
    w.step(1.0f / 60);
    for (auto _ : state)
        w.step(1.0f / 60);
    state.counters["per_behaviour"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same work as a hand-written C++ loop (PlainTicker.h).
void BM_PlainLoop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<PlainOwner>> owners;
    std::vector<std::unique_ptr<PlainTicker>> owned;
    std::vector<PlainTicker*> list;
    for (std::size_t i = 0; i < n; ++i) {
        owners.push_back(std::make_unique<PlainOwner>());
        owners.back()->name = "T" + std::to_string(i);
        owned.push_back(std::make_unique<PlainTicker>());
        owned.back()->owner = owners.back().get();
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainTicker* t : list)
            if (t->enabled && t->active) t->tick();
        benchmark::ClobberMemory();
    }
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Scheduling 10,000 delayed calls over 1,000 behaviours and running the frame they all come due in.
void BM_Invoke10k(benchmark::State& state) {
    World w;
    std::vector<BenchTarget*> targets;
    for (int i = 0; i < 1000; ++i)
        targets.push_back(w.createObject(std::string("I").append(std::to_string(i)))->add<BenchTarget>());
    w.step(0.1f);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i)
            targets[static_cast<std::size_t>(i % 1000)]->invokeLater("Fire",
                                                                     static_cast<float>(i % 10) * 0.005f);
        w.step(0.1f);
    }
    if (targets[0]->fired != 10 * static_cast<int>(state.iterations()))
        state.SkipWithError("calls went missing");
    state.counters["per_call"] = benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_Invoke10k)->Unit(benchmark::kMicrosecond);

// One copy of an eight-object template joining the world (hooks included); cleared every 1,000.
void BM_InstantiateTemplate(benchmark::State& state) {
    assets();
    World w;
    if (!w.instantiate("Bench/Creature")) {
        state.SkipWithError("no template");
        return;
    }
    int live = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.instantiate("Bench/Creature"));
        if (++live == 1000) {
            state.PauseTiming();
            for (std::size_t i = 0; i < w.rootCount(); ++i)
                w.destroy(w.root(i));
            w.step(0.1f);
            live = 0;
            state.ResumeTiming();
        }
    }
    state.counters["per_object"] = benchmark::Counter(
        kPartsPerCreature + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Reading, building and entering a 10,000-object scene file; unloading it is not timed.
void BM_LoadScene10k(benchmark::State& state) {
    assets();
    World w;
    std::string error;
    for (auto _ : state) {
        if (!w.loadSceneNow("Bench10k", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();
        w.loadSceneText("Empty", R"({"objects": []})", &error);
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene10k)->Unit(benchmark::kMillisecond);

// The arguments and environment of a headless run of a small scene; the child finds the game's
// own assets, not this process's generated ones.
struct SimCommand {
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    std::string prefs;
    explicit SimCommand(const char* frames) {
        prefs =
            (fs::temp_directory_path() / ("dh-runtime-bench-" + std::to_string(getpid()) + ".db")).string();
        args = {DINOHUNT_BINARY, "sim", "--scene", "TestSmall", "--frames", frames, "--prefs", prefs};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DINOHUNT_ASSETS=", 0) != 0) env.emplace_back(*e);
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    ~SimCommand() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(prefs + suffix, ec);
    }
};

// Launch, load a small scene, run its first frame and exit.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    SimCommand cmd("1");
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, cmd.argv[0], &quiet, nullptr, cmd.argv.data(), cmd.envp.data()) != 0) {
            state.SkipWithError("cannot start " DINOHUNT_BINARY);
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the sim run failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident set of a ten-second headless run. The child's own high-water mark is read just
// before it exits (a spawned child's rusage would also count this process's memory).
long peakRssKb(SimCommand& cmd) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(cmd.argv[0], cmd.argv.data(), cmd.envp.data());
        _exit(127);
    }
    long peak = -1;
    int status = 0;
    waitpid(pid, &status, 0); // stopped at the exec
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
        long signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
        } else if (WIFSTOPPED(status)) {
            signal = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(signal));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : -1;
}

void BM_HeadlessPeakRss(benchmark::State& state) {
    SimCommand cmd("600");
    long peak = 0;
    for (auto _ : state) {
        const long kb = peakRssKb(cmd);
        if (kb < 0) {
            state.SkipWithError("the sim run failed or could not be traced");
            break;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_HeadlessPeakRss)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// What a frame draws, gathered from a scene of N objects of which one in a hundred draws a box and
// one is a camera: the cost follows what draws, not the size of the tree.
void BM_GatherScene(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    World w;
    w.createObject("Eye")->add<Camera>();
    for (int i = 0; i < n; ++i) {
        SceneObject* o = w.createObject(std::string("O").append(std::to_string(i)));
        if (i % 100 == 0) o->add<MeshRenderer>()->shape = "box";
    }
    w.step(1.0f / 60);
    RenderScene scene;
    for (auto _ : state) {
        scene.gather(w);
        benchmark::DoNotOptimize(scene.solid.data());
    }
    state.counters["drawn"] = static_cast<double>(scene.solid.size());
}
BENCHMARK(BM_GatherScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dh

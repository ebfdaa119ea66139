// Speed of the GLES renderer on Mesa's software rasteriser under a private Xvfb:
//   build-*/bench/render_bench
// A busy scene (a desert, ten dinosaurs with health bars, a trace, dust, the HUD and the touch
// controls) drawn at 1280x720 offscreen and in a window; the launch of `dinohunt` to its first
// frame and its peak resident memory against a bare GLES 3 window's; one `dinohunt shot`.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <string>
#include <unistd.h>

#include "XvfbDisplay.h"
#include "platform/World.h"
#include "platform/render/GlFramebuffer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Gui.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/GlContext.h"

namespace {

// The scenes measured here are the test suite's; the game and its child processes look there too.
[[maybe_unused]] const bool testScenes = ::setenv("DINOHUNT_TEST_SCENES", DINOHUNT_TEST_SCENE_DIR, 0) == 0;

using namespace dh;

constexpr int kWidth = 1280, kHeight = 720;

XvfbDisplay& display() {
    static XvfbDisplay x;
    static bool started = [] {
        std::string why;
        if (!x.start(&why)) std::fprintf(stderr, "render_bench: %s\n", why.c_str());
        return true;
    }();
    (void)started;
    return x;
}

std::unique_ptr<World> busyWorld(int width, int height) {
    auto world = std::make_unique<World>();
    std::string error;
    if (!world->loadSceneNow("TestBusy", &error)) return nullptr;
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    Gui::setScreenSize(screen);
    if (auto* ui = world->system<UiSystem>()) ui->setScreenSize(screen);
    for (int i = 0; i < 30; ++i)
        world->step(1.0f / 60);
    return world;
}

void frames(benchmark::State& state, bool window) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    GlContext::Options o;
    o.hidden = !window;
    o.width = window ? width : 64;
    o.height = window ? height : 64;
    std::string error;
    auto context = GlContext::open(o, &error);
    if (!context) return state.SkipWithError(error.c_str());
    context->setVsync(false);
    auto renderer = GlRenderer::create(&error);
    auto target = window ? nullptr : GlFramebuffer::create(width, height, 0, &error);
    auto world = busyWorld(width, height);
    if (!renderer || (!window && !target) || !world)
        return state.SkipWithError("cannot set up the busy scene");
    for (auto _ : state) {
        world->step(1.0f / 60);
        if (target) target->bind();
        renderer->render(*world, width, height);
        if (window)
            context->swap();
        else
            glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
}

// The busy scene's world step alone, without drawing: what the frame costs before the renderer.
void BM_BusyStepOnly(benchmark::State& state) {
    auto world = busyWorld(kWidth, kHeight);
    if (!world) return state.SkipWithError("cannot load the busy scene");
    for (auto _ : state)
        world->step(1.0f / 60);
}
BENCHMARK(BM_BusyStepOnly)->Unit(benchmark::kMillisecond);

void BM_BusyFrameOffscreen(benchmark::State& state) {
    frames(state, false);
}
void BM_BusyFrameInWindow(benchmark::State& state) {
    frames(state, true);
}
// The small size shows what the frame costs before pixels: the world's step, the draw calls and
// the vertices.
BENCHMARK(BM_BusyFrameOffscreen)
    ->Args({kWidth, kHeight})
    ->Args({320, 180})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK(BM_BusyFrameInWindow)
    ->Args({kWidth, kHeight})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

const std::string& scratch() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("dh_render_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

struct Launch {
    double firstMs = -1;   // exec to the line that the first frame is on the screen
    double residentMb = 0; // the kernel's peak resident set of the process
    std::string output;
};

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Runs a program to its end, timing from just before the exec to the moment its first-frame line
// arrives; the peak memory is the kernel's count for the child, the same for any program.
Launch launchOnce(const std::vector<std::string>& args) {
    Launch l;
    int fds[2];
    if (pipe(fds) != 0) return l;
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        l.output = "cannot start " + args[0];
        return l;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        l.output.append(buf, static_cast<std::size_t>(n));
        if (l.firstMs < 0 && l.output.find("first frame after") != std::string::npos) l.firstMs = msSince(started);
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) l.firstMs = -1;
    l.residentMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return l;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kLaunches = 7, kLaunchFrames = 60;

std::vector<std::string> gameLaunch(const std::string& binary, int level) {
    std::vector<std::string> args = {binary, "--fps", "0", "--frames", std::to_string(kLaunchFrames),
                                     "--offline", "--prefs", scratch() + "/launch.db"};
    if (level > 0) args.insert(args.end(), {"--level", std::to_string(level)});
    return args;
}

// `dinohunt` into the menu (level 0) or a level, against the bare GLES 3 window, launched one after
// the other kLaunches times so that both meet the same load; ratios of the medians. With
// DINOHUNT_BASELINE set to another build of the game, that one takes its turn too ("before" figures).
void BM_LaunchAgainstBareWindow(benchmark::State& state) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    const int level = static_cast<int>(state.range(0));
    const char* baseline = std::getenv("DINOHUNT_BASELINE");
    std::vector<std::vector<std::string>> programs = {{BARE_WINDOW_BINARY, std::to_string(kLaunchFrames)},
                                                      gameLaunch(DINOHUNT_BINARY, level)};
    if (baseline && *baseline) programs.push_back(gameLaunch(baseline, level));
    std::vector<std::vector<double>> ms(programs.size()), mb(programs.size());
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i)
            for (std::size_t p = 0; p < programs.size(); ++p) {
                const Launch l = launchOnce(programs[p]);
                if (l.firstMs < 0) return state.SkipWithError((programs[p][0] + ": " + l.output).c_str());
                ms[p].push_back(l.firstMs);
                mb[p].push_back(l.residentMb);
            }
    }
    const double bareMs = median(ms[0]), bareMb = median(mb[0]);
    state.counters["bareFirstMs"] = bareMs;
    state.counters["bareResidentMB"] = bareMb;
    state.counters["firstMs"] = median(ms[1]);
    state.counters["launchRatio"] = median(ms[1]) / bareMs;
    state.counters["residentMB"] = median(mb[1]);
    state.counters["residentOverMB"] = median(mb[1]) - bareMb;
    if (programs.size() > 2) {
        state.counters["baselineFirstMs"] = median(ms[2]);
        state.counters["baselineLaunchRatio"] = median(ms[2]) / bareMs;
        state.counters["baselineResidentMB"] = median(mb[2]);
    }
}
BENCHMARK(BM_LaunchAgainstBareWindow)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_Shot(benchmark::State& state) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    const std::string cmd = "'" DINOHUNT_BINARY "' shot --scene TestBusy --frames 1 --size 1280x720 --out '" +
                            scratch() + "/busy.png' --prefs '" + scratch() + "/p.db'";
    for (auto _ : state) {
        const std::string out = run(cmd);
        if (!out.empty()) return state.SkipWithError(out.c_str());
    }
}
BENCHMARK(BM_Shot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

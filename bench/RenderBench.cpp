// Speed of the GLES renderer on Mesa's software rasteriser under a private Xvfb:
//   build-*/bench/render_bench
// A busy scene (a desert, ten dinosaurs with health bars, a trace, dust, the HUD and the touch
// controls) drawn at 1280x720 offscreen and in a window; the launch of `dinohunt` to its first
// frame and its resident memory; one `dinohunt shot`.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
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

// `dinohunt` from exec to its first frame in the window (its own measure from the start of the
// program), and its peak resident memory after `frames` frames of the busy scene.
void launch(benchmark::State& state, int frames) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    const std::string cmd = "'" DINOHUNT_BINARY "' --scene TestBusy --fps 0 --frames " +
                            std::to_string(frames) + " --prefs '" + scratch() + "/p.db'";
    const std::regex summary(R"(window: (\d+) drawn, .*first after (\d+) ms, peak resident (\d+) MB)");
    double first = 0, resident = 0;
    long runs = 0;
    for (auto _ : state) {
        const std::string out = run(cmd);
        std::smatch m;
        if (!std::regex_search(out, m, summary))
            return state.SkipWithError(("no summary line: " + out).c_str());
        first += std::stod(m[2]);
        resident = std::max(resident, std::stod(m[3]));
        ++runs;
    }
    state.counters["firstFrameMs"] = first / static_cast<double>(std::max(runs, 1L));
    state.counters["residentMB"] = resident;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    launch(state, 1);
}
void BM_ResidentAfter600Frames(benchmark::State& state) {
    launch(state, 600);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ResidentAfter600Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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

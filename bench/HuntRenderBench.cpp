// The twentieth level's hunt drawn at 1280x720 offscreen on Mesa's software rasteriser under a
// private Xvfb, as a player sees it: the plain view, the X-ray view, and the bullet camera in flight.
// Beside it, glmark2-es2's phong scene at the same size on the same X server (skipped where
// glmark2-es2 is not installed), so the two frame rates come from one run:
//   build-*/bench/hunt_render_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// bench/render_vs_glmark2.sh runs that and prints the ratios. The CPU column counts every thread,
// the rasteriser's included; step_ms and submit_ms are the calling thread's own share per frame
// (with LP_NUM_THREADS=1 the CPU column is the whole work of a frame, whatever the machine's load).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "gameplay/Bullet_Script.h"
#include "gameplay/Script_Main.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlFramebuffer.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Gui.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/GlContext.h"

namespace {

using namespace dh;

constexpr int kWidth = 1280, kHeight = 720;
enum class View { Plain, Xray, BulletCamera };

XvfbDisplay& display() {
    static XvfbDisplay x;
    static bool started = [] {
        std::string why;
        if (!x.start(&why)) std::fprintf(stderr, "hunt_render_bench: %s\n", why.c_str());
        return true;
    }();
    (void)started;
    return x;
}

// A bullet 150 m out from the gun in hand, so its camera flies for a few seconds.
void fireBullet(World& world, Script_Main& main) {
    SceneObject* place = world.findByName("BulletPlace");
    if (!place) return;
    SceneObject* bullet = world.instantiate("Gameplay/Bullet", place);
    if (auto* script = bullet ? bullet->get<Bullet_Script>() : nullptr)
        script->Endpos = place->position() + main.Player_ref->findChild("Head/Camera")->forward() * 150.0f;
}

bool flying(const Script_Main& main) {
    const SceneObject* bullet = main.I_Am_Bullet.get();
    const Camera* camera = bullet ? bullet->getInChildren<Camera>() : nullptr;
    return camera && camera->enabled();
}

void hunt(benchmark::State& state, View view) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    GlContext::Options o;
    o.hidden = true;
    o.width = o.height = 64;
    std::string error;
    auto context = GlContext::open(o, &error);
    if (!context) return state.SkipWithError(error.c_str());
    const char* rasteriser = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    state.SetLabel(rasteriser ? rasteriser : "?");
    auto renderer = GlRenderer::create(&error);
    auto target = GlFramebuffer::create(kWidth, kHeight, 0, &error);
    auto store = PrefsStore::open(":memory:", nullptr);
    store->setInt("Lev", 19);
    store->setInt("Amrif", 1);
    store->setInt("SelGun", 1);
    World world;
    world.setPrefs(store.get());
    const Vec2 screen(kWidth, kHeight);
    Gui::setScreenSize(screen);
    if (!renderer || !target || !world.loadSceneNow("GamePlay", &error))
        return state.SkipWithError("cannot set up the hunt");
    if (auto* ui = world.system<UiSystem>()) ui->setScreenSize(screen);
    world.step(1.0f / 60);
    Script_Main* main = Script_Main::Script_Main_Reference.get();
    SceneObject* statics = main ? main->object() : nullptr;
    Component* mission = statics ? statics->getByTypeName("MissionObj_Script") : nullptr;
    if (!mission || !World::call(*mission, "Hunt")) return state.SkipWithError("no mission screen");
    for (int i = 0; i < 90; ++i)
        world.step(1.0f / 60);
    // The calling thread's own CPU: the world step and the draw calls' submission (llvmpipe runs the
    // vertex stage and bins triangles there), apart from the raster threads' shading.
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    double stepMs = 0, submitMs = 0;
    for (auto _ : state) {
        // Kept in the view being measured: the meter would end the X-ray view, the bullet lands.
        if (view == View::Xray) main->X_ray_Node = true;
        if (view == View::BulletCamera && !flying(*main)) fireBullet(world, *main);
        const double t0 = threadMs();
        world.step(1.0f / 60);
        const double t1 = threadMs();
        target->bind();
        renderer->render(world, kWidth, kHeight);
        glFlush();
        submitMs += threadMs() - t1;
        stepMs += t1 - t0;
        glFinish();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["step_ms"] = stepMs / n;
    state.counters["submit_ms"] = submitMs / n;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
}

// One run of glmark2-es2's phong scene in a 1280x720 window on the bench's X server; its frame
// rate as `fps`, the rasteriser it ran on as the label.
void BM_Glmark2Phong(benchmark::State& state) {
    if (display().display().empty()) return state.SkipWithError("no Xvfb");
    const char* const command = "glmark2-es2 --size 1280x720 -b shading:shading=phong:duration=4 2>&1";
    double fps = 0;
    std::string renderer, size;
    for (auto _ : state) {
        FILE* out = popen(command, "r");
        if (!out) return state.SkipWithError("cannot run glmark2-es2");
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            const std::string l = line;
            if (const auto at = l.find("FPS: "); at != std::string::npos) fps = std::atof(l.c_str() + at + 5);
            if (const auto at = l.find("GL_RENDERER:"); at != std::string::npos) renderer = l.substr(at + 12);
            if (const auto at = l.find("Surface Size:"); at != std::string::npos) size = l.substr(at + 13);
        }
        if (pclose(out) != 0 || fps <= 0)
            return state.SkipWithError("glmark2-es2 is not installed or did not run (apt-get install glmark2-es2-x11)");
    }
    // A window of another size, or a hardware driver, would compare other things.
    if (size.find("1280x720") == std::string::npos) return state.SkipWithError(("glmark2-es2 drew at" + size).c_str());
    renderer.erase(0, renderer.find_first_not_of(' '));
    renderer.erase(renderer.find_last_not_of(" \n") + 1);
    state.SetLabel(renderer);
    state.counters["fps"] = fps;
}

void BM_Level20Hunt(benchmark::State& state) {
    hunt(state, View::Plain);
}
void BM_Level20Xray(benchmark::State& state) {
    hunt(state, View::Xray);
}
void BM_Level20BulletCamera(benchmark::State& state) {
    hunt(state, View::BulletCamera);
}
BENCHMARK(BM_Glmark2Phong)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Level20Hunt)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_Level20Xray)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_Level20BulletCamera)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

} // namespace

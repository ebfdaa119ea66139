// The twentieth level's hunt drawn at 1280x720 offscreen on Mesa's software rasteriser under a
// private Xvfb, as a player sees it: the plain view, the X-ray view, and the bullet camera in flight.
//   build-*/bench/hunt_render_bench
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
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
    for (auto _ : state) {
        // Kept in the view being measured: the meter would end the X-ray view, the bullet lands.
        if (view == View::Xray) main->X_ray_Node = true;
        if (view == View::BulletCamera && !flying(*main)) fireBullet(world, *main);
        world.step(1.0f / 60);
        target->bind();
        renderer->render(world, kWidth, kHeight);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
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
BENCHMARK(BM_Level20Hunt)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_Level20Xray)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_Level20BulletCamera)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);

} // namespace

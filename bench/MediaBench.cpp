/*
 * Times three per-frame jobs: posing a crowd of creatures, mixing audio voices into a float
 * buffer, and laying out and hit-testing a HUD. Each benchmark builds its world or mixer once,
 * before its loop, so the timings cover the repeated work and not the setup. No state passes from
 * one benchmark to another.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace dh {
namespace {

// Fifty walking four-legged creatures: one animation step poses 7 parts each.
void BM_AnimateFiftyCreatures(benchmark::State& state) {
    World world;
    for (int i = 0; i < 50; ++i) {
        SceneObject* dino = world.createObject("Dino" + std::to_string(i));
        SceneObject* body = world.createObject("Body", dino);
        // These six and Body make the 7 parts; the names must match the strings given to the
        // Animator below.
        for (const char* part : {"Head", "Tail", "LegFL", "LegFR", "LegBL", "LegBR"})
            world.createObject(part, body);
        auto* a = dino->add<Animator>();
        a->states = {{"Walk", 1.0f, true, "", ""}, {"Die", 1.5f, false, "", ""}};
        a->legs = {"LegFL", "LegFR", "LegBL", "LegBR"};
        a->head = "Head";
        a->body = "Body";
        a->tail = "Tail";
    }
    auto* system = world.system<AnimationSystem>();
    // One whole step runs untimed first; the loop then calls the animation system directly,
    // leaving the rest of the world step out of the figure.
    world.step(1.0f / 60);
    for (auto _ : state) {
        world.beginFrame(1.0f / 60);
        system->step(world);
    }
}
BENCHMARK(BM_AnimateFiftyCreatures);

// Sixteen voices at once (music, shots, steps) into one device buffer of 1024 frames.
void BM_MixSixteenVoices(benchmark::State& state) {
    AudioMixer mixer(48000);
    mixer.setGain(1);
    const char* clips[] = {"menu_music", "shot_minigun", "step_run", "reload"};
    // Voice numbers run from 1 to 16 and the clips repeat every four, so v = 5 starts voice 6 on
    // "shot_minigun".
    for (std::uint32_t v = 0; v < 16; ++v)
        mixer.start(v + 1, ClipLibrary::shared().find(clips[v % 4]), {1, 1.1f, true, false});
    // Two floats per frame: 2048 in all for the 1024 frames asked of mix().
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixSixteenVoices);

// A HUD of 200 widgets: layout for the screen and the hit test of one touch.
void BM_LayoutAndHitTestHud(benchmark::State& state) {
    World world;
    SceneObject* canvas = world.createObject("Canvas");
    canvas->add<Canvas>();
    for (int i = 0; i < 100; ++i) {
        SceneObject* b = world.createObject("Btn" + std::to_string(i), canvas);
        auto* rt = b->add<RectTransform>();
        // Integer division picks the row: i = 57 anchors at (0.7, 0.5).
        rt->anchorMin = rt->anchorMax = Vec2(float(i % 10) / 10, float(i / 10) / 10);
        rt->size = Vec2(90, 50);
        b->add<Image>();
        b->add<Button>();
        SceneObject* label = world.createObject("Label", b);
        auto* lrt = label->add<RectTransform>();
        lrt->anchorMin = Vec2(0);
        lrt->anchorMax = Vec2(1);
        label->add<TextLabel>()->text = "Hunt";
    }
    auto* ui = world.system<UiSystem>();
    ui->setScreenSize(Vec2(1920, 1080));
    for (auto _ : state) {
        ui->layout(world);
        benchmark::DoNotOptimize(ui->hitTest(Vec2(960, 540)));
    }
}
BENCHMARK(BM_LayoutAndHitTestHud);

} // namespace
} // namespace dh

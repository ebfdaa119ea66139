#include <benchmark/benchmark.h>

#include <string>

#include "menus/Selected_Gun.h"
#include "menus/Ui_Scripts.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr float kDt = 1.0f / 60;

// One frame of "MainMenu" headless with the gun shop up: the scrolling gun list, the showcase
// with a gun turning, the four bars growing, the coin labels and the background dinosaurs walking
// their ring; the UI is laid out for the screen each frame as the window would.
void shopFrame(benchmark::State& state) {
    auto store = dh::PrefsStore::open(":memory:", nullptr);
    store->setInt("Bonus", 1);
    dh::World world;
    world.setPrefs(store.get());
    std::string error;
    if (!world.loadSceneNow("MainMenu", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.step(kDt);
    dh::Ui_Scripts* menu = dh::Ui_Scripts::ui_Scri_ref.get();
    menu->Gun_Selection();
    // The dinosaurs walk on the home screen; they stay on here so their frames are counted.
    for (const auto& dino : {menu->Mm_dino1, menu->Mm_Dino2}) dino->setActive(true);
    world.step(kDt);
    menu->Gunbuttons[5]->get<dh::Selected_Gun>()->GunSelect();
    for (auto _ : state) {
        world.step(kDt);
        world.system<dh::UiSystem>()->layout(world);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(shopFrame)->Unit(benchmark::kMicrosecond);

} // namespace

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GunCatalogue.h"
#include "gameplay/LookAtHealth.h"
#include "gameplay/Script_Main.h"
#include "platform/PrefsStore.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kDinos = 30;
constexpr const char* kSpecies[] = {"Raptor", "TRex", "Triceratops", "Stegosaurus", "Brachio"};

void setField(dh::Component* c, const char* field, const dh::Json& value) {
    struct NoRefs : dh::RefResolver {
        void resolveObject(const std::string&, std::function<void(dh::SceneObject*)>) override {}
    } none;
    if (const dh::FieldInfo* f = c ? c->type()->field(field) : nullptr) f->read(*c, value, none);
}

// The real "GamePlay" scene mid-hunt: every gun owned, the sniper in hand, the HUD up, the grass
// landscape, and 30
// dinosaurs of the five species with their health, look and charge behaviours standing in a ring
// behind the player (their charge rate is 0, so the picture stays the same frame after frame).
struct Hunt {
    std::unique_ptr<dh::PrefsStore> store = dh::PrefsStore::open(":memory:", nullptr);
    dh::World world;
    std::string error;

    bool build() {
        for (const auto& row : dh::GunCatalogue::rows())
            store->setInt(row.ownershipKey, 1);
        store->setInt("SelGun", 6);
        store->setInt("Lev", 25); // no level behaviour: the 30 dinosaurs below are all there is
        world.setPrefs(store.get());
        if (!world.loadSceneNow("GamePlay", &error)) return false;
        world.step(kDt);
        dh::Script_Main* main = dh::Script_Main::Script_Main_Reference.get();
        main->setEnabled(true);
        main->GrassEnvi->setActive(true);
        dh::SceneObject* player = main->Player_ref.get();
        for (int i = 0; i < kDinos; ++i) {
            const float a = 3.1416f * (0.5f + static_cast<float>(i) / kDinos);
            const dh::Vec3 at = player->position() - player->forward() * 40.0f +
                                dh::Vec3(std::sin(a) * 25, 0, std::cos(a) * 25);
            dh::SceneObject* dino = world.instantiate(std::string("Levels/Species/") + kSpecies[i % 5],
                                                      nullptr, at, dh::Quat(1, 0, 0, 0));
            if (!dino) {
                error = "no dinosaur templates";
                return false;
            }
            setField(dino->getByTypeName("Default_script"), "Health_", 1000000);
            if (auto* attack = dino->addByTypeName("Attack_Default")) setField(attack, "attackspeed", 0.0f);
            if (dh::SceneObject* bar = dino->findChild("HealthBar"); bar && !bar->get<dh::LookAtHealth>())
                bar->add<dh::LookAtHealth>();
        }
        for (int i = 0; i < 120; ++i)
            world.step(kDt);
        return true;
    }
};

void gameplayFrame(benchmark::State& state, bool firing) {
    Hunt hunt;
    if (!hunt.build()) {
        state.SkipWithError(hunt.error.c_str());
        return;
    }
    hunt.world.input().setHeld("z", firing);
    for (auto _ : state)
        hunt.world.step(kDt);
}

void idleFrame(benchmark::State& state) {
    gameplayFrame(state, false);
}
void firingFrame(benchmark::State& state) {
    gameplayFrame(state, true);
}
BENCHMARK(idleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(firingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

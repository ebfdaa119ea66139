#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gameplay/Script_Main.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"
#include "platform/kits/weapons/KitGun.h"
#include "platform/kits/weapons/WeaponSelector.h"
#include "platform/ui/Image.h"

namespace dh::test {

constexpr float dt = 1.0f / 60;

// A small gameplay scene built in code: the "Static" object with a disabled controller and the
// twenty level stand-ins, the HUD objects the controller names, the player with a weapon selector
// and fourteen guns (each with its kind's kit gun) under him, the light, the meter, the outcome
// screens and the click source tagged "Btn". The store lives in memory.
struct Hunt {
    std::unique_ptr<PrefsStore> store = PrefsStore::open(":memory:", nullptr);
    World w;
    SceneObject* statics = nullptr;
    Script_Main* main = nullptr;
    SceneObject* player = nullptr;
    WeaponSelector* selector = nullptr;
    SceneObject* sceneSlot = nullptr; // what the selector's first slot holds before the loadout
    std::vector<SceneObject*> guns;   // by catalogue position
    SceneObject* light = nullptr;
    Image* meter = nullptr;

    Hunt();
    // Sets the store: "SelGun" and ownership flags by gun index.
    void own(std::initializer_list<int> indices, int value = 1);
    void prefs(std::string_view key, int value) { store->setInt(key, value); }
    int pref(std::string_view key) const { return store->getInt(key); }
    // The mission screen's start: enables the controller and runs one frame.
    void startHunt();
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            w.step(dt);
    }
    SceneObject* hud(const std::string& name) const { return w.findByName(name, true); }
    // The loadout as catalogue indices.
    std::vector<int> loadout() const;
    KitGun* kit(int position) const;
    // Number of "sound" events from the object tagged "Btn".
    int clicks() const;
    // Names of the level behaviours enabled on "Static".
    std::vector<std::string> enabledLevels() const;
};

} // namespace dh::test

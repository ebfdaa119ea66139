#pragma once
#include <cstdint>

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace dh {

// The gameplay controller as the dinosaurs see it: the first Script_Main on the object tagged
// "Static", reached through its declared names (core/Contracts.h) so this folder needs none of its
// headers. One per world; it keeps the controller and its fields once found, and looks again at
// most once a frame while there is none. Without a controller (a scene with none) nothing happens.
class ControllerView : public WorldSystem {
public:
    // The controller component, or null.
    static Component* controller(World& w);
    // True while I_Am_Bullet refers to a live bullet.
    static bool bulletInFlight(World& w);
    static bool xRayOn(World& w);
    // Player_ref, or null.
    static SceneObject* player(World& w);
    static void activateLevelEnd(World& w);
    // Calls LevelFail_Uifun.
    static void levelFail(World& w);
    // Adds one to IAmDead.
    static void addKill(World& w);

private:
    struct Bound {
        Component* controller = nullptr;
        Ref<SceneObject>* bullet = nullptr;
        bool* xRay = nullptr;
        Ref<SceneObject>* player = nullptr;
        Ref<SceneObject>* levelEnd = nullptr;
        std::int32_t* kills = nullptr;
    };
    static Bound bind(World& w);

    Ref<Component> controller_;
    Bound fields_;
    long searchedFrame_ = -1;
};

} // namespace dh

#pragma once
#include <string_view>

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace dh {

// The gameplay controller as the dinosaurs see it: the first Script_Main on the object tagged
// "Static", reached by name through the registry so this folder needs none of its headers. One per
// world; it keeps the controller and its field entries once found, and looks again at most once a
// frame while there is none. Without a controller every call is a silent no-op.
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

    // Writes a registered field of any component by name; false when it has no such field or the
    // value does not fit.
    static bool setField(Component& c, std::string_view field, const Json& value);

private:
    struct Bound {
        Component* controller = nullptr;
        const FieldInfo* bullet = nullptr;
        const FieldInfo* xRay = nullptr;
        const FieldInfo* player = nullptr;
        const FieldInfo* levelEnd = nullptr;
        const FieldInfo* kills = nullptr;
    };
    static Bound bind(World& w);
    static SceneObject* object(World& w, Component& c, const FieldInfo* f);

    Ref<Component> controller_;
    Bound fields_;
    long searchedFrame_ = -1;
};

} // namespace dh

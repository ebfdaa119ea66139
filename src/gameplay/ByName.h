#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace dh {

// Reaches the level and dinosaur behaviours through the registry by their names, so this folder
// never includes their headers. Anything missing (object, behaviour, field) reads as the default
// and writes nothing: the game's paths raise no errors.
class ByName {
public:
    static Component* component(const SceneObject* o, std::string_view type);
    // The behaviour `type` on the object tagged "Static" of the object's world.
    static Component* onStatic(const World& world, std::string_view type);
    static void enable(const SceneObject* o, std::string_view type, bool enabled);
    static bool call(Component* c, std::string_view op);

    static bool getBool(const Component* c, std::string_view field);
    static void setBool(Component* c, std::string_view field, bool value);
    static std::int32_t getInt(const Component* c, std::string_view field);
    static void setInt(Component* c, std::string_view field, std::int32_t value);
    // Object references come back through their path from the scene roots.
    static SceneObject* getObject(const Component* c, std::string_view field);
    static std::vector<SceneObject*> getObjects(const Component* c, std::string_view field);
    static void setObject(Component* c, std::string_view field, SceneObject* target);
};

} // namespace dh

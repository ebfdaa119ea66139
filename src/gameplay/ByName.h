#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace dh {

// Reaches the ad manager by its names until they are declared with the others in core/Contracts.h.
// Anything missing (object, behaviour, field) reads as the default and writes nothing.
class ByName {
public:
    static Component* component(const SceneObject* o, std::string_view type);
    static bool call(Component* c, std::string_view op);
    static void setBool(Component* c, std::string_view field, bool value);
};

} // namespace dh

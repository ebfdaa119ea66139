/*
 * Reaches components, operations and fields by their names at run time, so callers need no header
 * of the type.
 */
#include "gameplay/ByName.h"

#include "platform/Contract.h"
#include "platform/World.h"

namespace dh {

Component* ByName::component(const SceneObject* o, std::string_view type) {
    return o ? o->getByTypeName(type) : nullptr;
}

// False for a null component, so the result of component can be passed straight in.
bool ByName::call(Component* c, std::string_view op) {
    return c && World::call(*c, op);
}

void ByName::setBool(Component* c, std::string_view field, bool value) {
    if (bool* f = fieldOf<bool>(c, field)) *f = value;
}

} // namespace dh

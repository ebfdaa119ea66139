/*
 * Calls a visitor with each registered field and the component that holds it, for the objects
 * reached in a world or in one object's tree.
 */
#include "platform/FieldScan.h"

#include "platform/Registry.h"
#include "platform/World.h"

namespace dh {

namespace {
// A component without a registered type has no field list and is passed over.
void visitFields(SceneObject& o, const FieldVisitor& fn) {
    for (const auto& c : o.components())
        if (const TypeInfo* type = c->type())
            for (const FieldInfo& f : type->fields)
                fn(*c, f);
}
} // namespace

void forEachField(const World& world, const FieldVisitor& fn) {
    world.visit([&](SceneObject& o) { visitFields(o, fn); });
}

void forEachField(SceneObject& tree, const FieldVisitor& fn) {
    tree.forEachInTree([&](SceneObject& o) {
        visitFields(o, fn);
        return true;
    });
}

} // namespace dh

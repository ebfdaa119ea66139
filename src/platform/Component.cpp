/*
 * Gives components their pooled memory, type lookup and enabled switch, and passes changes of that
 * switch on to the world.
 */
#include "platform/Component.h"

#include "platform/ComponentPool.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace dh {

void* Component::operator new(std::size_t size) {
    return ComponentPool::allocate(size);
}
void Component::operator delete(void* block, std::size_t size) {
    ComponentPool::release(block, size);
}

World& Component::world() const {
    return object_->world();
}

const std::string& Component::typeName() const {
    static const std::string unknown = "?";
    return type_ ? type_->name : unknown;
}

int Component::findTypeIndex() const {
    if (!type_) return -1; // not attached yet: asked again later
    // Only an exact match counts: an instance of an unregistered subclass gets -1. That answer is
    // cached too, as -2 alone means not looked up.
    typeIndex_ = type_->cppType == std::type_index(typeid(*this)) ? static_cast<int>(type_->index) : -1;
    return typeIndex_;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks below, so a change made while the object is inactive or outside a
    // world is kept, just without a call to the world.
    enabled_ = enabled;
    if (!object_ || !object_->inWorld() || !object_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        object_->world().activate(*this);
    else
        object_->world().deactivate(*this, false);
}

} // namespace dh

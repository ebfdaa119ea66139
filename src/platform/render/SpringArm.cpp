/*
 * Draws an object in towards its parent when a collider or a landscape's tree lies between them.
 * Creation hands the arm to the SpringArmSystem, which calls hold() from its step; hold() takes
 * the nearer of both kinds of block.
 */
#include "platform/render/SpringArm.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Landscape.h"
#include "platform/render/SpringArmSystem.h"

namespace dh {

void SpringArm::hold() {
    SceneObject* self = object();
    const SceneObject* anchor = self ? self->parent() : nullptr;
    if (!anchor) return;
    const Vec3 from = anchor->position(), to = self->position();
    const float length = glm::distance(from, to);
    // A parent and object at the same spot give no direction, and the last line divides by length.
    if (length < 1e-4f) return;
    float reach = length;
    RaycastHit hit;
    if (auto* physics = world().system<PhysicsWorld>())
        if (physics->raycast(from, to - from, length, hit, static_cast<std::uint32_t>(mask))) reach = hit.distance;
    // The search runs on the first hold that gets this far; later holds reuse its result.
    if (!found_) {
        found_ = true;
        for (Landscape* l : world().findAll<Landscape>()) landscapes_.emplace_back(l);
    }
    for (const Ref<Landscape>& ref : landscapes_) {
        const Landscape* place = ref.get();
        if (!place || !place->isActiveAndEnabled()) continue;
        if (const auto share = place->treeOnSegment(from, to)) reach = std::min(reach, *share * length);
    }
    if (reach >= length) return;
    // With length 4, a hit at 3 and margin 0.25 the object lands 2.75 / 4 = 0.6875 of the way out.
    // The clamp at 0 stops a wide margin from pushing it behind the parent.
    self->setPosition(from + (to - from) * (std::max(0.0f, reach - margin) / length));
}

void SpringArm::onCreate() {
    if (auto* system = world().system<SpringArmSystem>()) system->add(*this);
}

std::string SpringArm::validate() const {
    if (!std::isfinite(margin) || margin < 0) return "margin: expected metres, 0 or more";
    return {};
}

DH_REGISTER(SpringArm) {
    t.field("mask", &SpringArm::mask).field("margin", &SpringArm::margin);
}

} // namespace dh

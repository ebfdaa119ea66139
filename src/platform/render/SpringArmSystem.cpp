/*
 * Collects the arms that add() receives and holds those active and enabled on each step, after
 * dropping the ones that are gone.
 */
#include "platform/render/SpringArmSystem.h"

#include <algorithm>

#include "platform/render/SpringArm.h"

namespace dh {

namespace {
const bool springArmsRegistered =
    World::registerSystem(typeid(SpringArmSystem), [] { return std::make_unique<SpringArmSystem>(); });
} // namespace

void SpringArmSystem::add(SpringArm& arm) {
    arms_.emplace_back(&arm);
}

void SpringArmSystem::step(World&) {
    if (arms_.empty()) return;
    // gone() is tested first, so destroyed() is asked only through a live reference. Disabled arms
    // stay listed.
    std::erase_if(arms_, [](const Ref<SpringArm>& a) { return a.gone() || a->destroyed(); });
    for (const Ref<SpringArm>& ref : arms_)
        if (SpringArm* arm = ref.get(); arm && arm->isActiveAndEnabled()) arm->hold();
}

} // namespace dh

/*
 * Asks the ad manager on each visited object whether its menu ad is shown; one yes is enough, and
 * finding no manager means no.
 */
#include "menus/StartPromo.h"

#include "core/Contracts.h"
#include "platform/World.h"

namespace dh {

bool menuAdShowing(const World& world) {
    bool showing = false;
    world.visit([&showing](SceneObject& o) {
        if (Component* loader = contract::OrbAdsManager::type.on(&o))
            showing = showing || contract::OrbAdsManager::isMenuAdShown.get(loader);
    });
    return showing;
}

} // namespace dh

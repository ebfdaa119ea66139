/*
 * Handles a press on a star: lights the row, then follows the tagged controller to its
 * level-complete screen and sets the flag there.
 */
#include "menus/Ratestar.h"

#include "core/SceneHelpers.h"
#include "core/Contracts.h"
#include "core/SceneNames.h"
#include "platform/World.h"

namespace dh {

void Ratestar::RateMe() {
    for (const auto& star : Stars) setActive(star, false);
    // Also bounded by the list, so a starsgive above its size lights them all, and zero or less
    // lights none.
    for (std::size_t i = 0; i < Stars.size() && static_cast<std::int32_t>(i) < starsgive; ++i) setActive(Stars[i], true);
    Component* controller = contract::Script_Main::type.on(world().findWithTag(tags::Static));
    const Ref<SceneObject> complete = contract::Script_Main::LevelCmplt_Ui.get(controller);
    Component* screen = contract::Lev_Incscript::type.on(complete.get());
    // A rating below four clears a flag that an earlier press had set.
    contract::Lev_Incscript::ucanrate.set(screen, starsgive == 4 || starsgive == 5);
}

DH_REGISTER(Ratestar) {
    t.field("Stars", &Ratestar::Stars).field("starsgive", &Ratestar::starsgive).op("RateMe", &Ratestar::RateMe);
}

} // namespace dh

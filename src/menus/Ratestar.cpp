#include "menus/Ratestar.h"

#include "core/SceneHelpers.h"
#include "gameplay/ByName.h"
#include "platform/World.h"

namespace dh {

void Ratestar::RateMe() {
    for (const auto& star : Stars) setActive(star, false);
    for (std::size_t i = 0; i < Stars.size() && static_cast<std::int32_t>(i) < starsgive; ++i) setActive(Stars[i], true);
    Component* controller = ByName::onStatic(world(), "Script_Main");
    Component* screen = ByName::component(ByName::getObject(controller, "LevelCmplt_Ui"), "Lev_Incscript");
    ByName::setBool(screen, "ucanrate", starsgive == 4 || starsgive == 5);
}

DH_REGISTER(Ratestar) {
    t.field("Stars", &Ratestar::Stars).field("starsgive", &Ratestar::starsgive).op("RateMe", &Ratestar::RateMe);
}

} // namespace dh

/*
 * Looks up who pays at the moment of paying, so no receiver is held between videos. Without coins,
 * the menu's flag must be cleared before the call, which runs on that same component.
 */
#include "ads/VideoReward.h"

#include "core/Contracts.h"
#include "gameplay/Script_Main.h"
#include "platform/World.h"

namespace dh {

void payVideoCoins() {
    if (Script_Main* main = Script_Main::Script_Main_Reference.get()) main->WatchAVideo_ToCoins();
}

void payVideoReward(World& world, bool coinsEnabled) {
    if (coinsEnabled) {
        payVideoCoins();
        return;
    }
    // The menu's controller, as its static reference would give it.
    Component* menu = world.findFirstByTypeName(contract::Ui_Scripts::type.type(), true);
    if (!menu) return;
    contract::Ui_Scripts::once.set(menu, false);
    contract::Ui_Scripts::Watch_A_Video.call(menu);
}

} // namespace dh

#include "ads/VideoReward.h"

#include "ads/AdsContracts.h"
#include "gameplay/ByName.h"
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
    Component* menu = world.findFirstByTypeName(contracts::MenuType, true);
    if (!menu) return;
    ByName::setBool(menu, contracts::MenuOnce, false);
    ByName::call(menu, contracts::MenuWatchVideo);
}

} // namespace dh

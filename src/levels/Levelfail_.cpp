#include "levels/Levelfail_.h"

#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "platform/PrefsStore.h"
#include "platform/World.h"

namespace dh {

void Levelfail_::onActivate() { showInterstitial(world()); }

void Levelfail_::onStart() {
    setActive(Red_ui, false);
    setActive(DinoName, false);
    setActive(p1, true);
    setActive(p2, true);
    setActive(p3, true);
}

// Read every frame, so coins paid while the screen is up (a rewarded video) show at once.
void Levelfail_::onFrame() {
    const int coins = world().prefs() ? world().prefs()->getInt(keys::TCoins) : 0;
    setLabel(TotalReward_, std::to_string(coins));
}

DH_REGISTER(Levelfail_) {
    t.field("TotalReward_", &Levelfail_::TotalReward_)
        .field("DinoName", &Levelfail_::DinoName)
        .field("Red_ui", &Levelfail_::Red_ui)
        .field("p1", &Levelfail_::p1)
        .field("p2", &Levelfail_::p2)
        .field("p3", &Levelfail_::p3);
}

} // namespace dh

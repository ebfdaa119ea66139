/*
 * Shows a level button's unlock sprite according to stored progress, and then uses that sprite as
 * the lock: a press does nothing unless it is active. An accepted press opens the gun shop and
 * stores the level index found in the shared menu's mylevels table.
 */
#include "menus/Self_Unlock.h"

#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "menus/MenuPrefs.h"
#include "menus/Ui_Scripts.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace dh {

namespace {
// Levels past the last one cannot be played; the table's entries beyond it are a scene fault.
constexpr std::size_t kLevels = 20;
} // namespace

void Self_Unlock::onActivate() {
    // Equal is enough: with MaxLev at 4, buttons 4 and below are unlocked.
    setActive(Un_lock_Sprite, readInt(world(), keys::MaxLev) >= mylevnum);
}

void Self_Unlock::On_Level_Press() {
    if (!Un_lock_Sprite || !Un_lock_Sprite->activeSelf()) return;
    if (Ui_Scripts* menu = Ui_Scripts::onUiTag(world())) menu->Gun_Selection();
    writeInt(world(), keys::Lev, Getlevelnum(mylevnum));
}

// Returns the index of the mylevels entry that lists n. The search goes on after a match, so the
// last entry below 20 wins: a number in entries 2 and 5 gives 5. With no menu or no match, mylevnm
// comes back unchanged.
std::int32_t Self_Unlock::Getlevelnum(std::int32_t n) {
    const Ui_Scripts* menu = Ui_Scripts::ui_Scri_ref.get();
    if (!menu) return mylevnm;
    for (std::size_t i = 0; i < menu->mylevels.size(); ++i) {
        for (std::int32_t number : menu->mylevels[i].level) {
            if (number != n) continue;
            if (i >= kLevels) {
                Log::line("Self_Unlock '" + object()->path() + "': mylevels entry " + std::to_string(i) +
                          " lists button " + std::to_string(n) + ", but there are only 20 levels");
                continue;
            }
            mylevnm = static_cast<std::int32_t>(i);
        }
    }
    return mylevnm;
}

DH_REGISTER(Self_Unlock) {
    t.field("Un_lock_Sprite", &Self_Unlock::Un_lock_Sprite)
        .field("mylevnum", &Self_Unlock::mylevnum)
        .field("mylevnm", &Self_Unlock::mylevnm)
        .op("On_Level_Press", &Self_Unlock::On_Level_Press);
}

} // namespace dh

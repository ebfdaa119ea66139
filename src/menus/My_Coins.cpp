/*
 * Copies the stored coin balance into this object's text label each frame; an object without a
 * label is left alone.
 */
#include "menus/My_Coins.h"

#include <string>

#include "core/PrefsKeys.h"
#include "menus/MenuPrefs.h"
#include "platform/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace dh {

void My_Coins::onFrame() {
    if (auto* label = object()->get<TextLabel>()) label->text = std::to_string(readInt(world(), keys::TCoins));
}

DH_REGISTER(My_Coins) {}

} // namespace dh

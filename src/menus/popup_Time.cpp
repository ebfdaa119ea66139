/*
 * Passes each activation to countOpening with the saved counter's key, the interval and the popup
 * object.
 */
#include "menus/popup_Time.h"

#include "core/PrefsKeys.h"
#include "menus/MenuPrefs.h"

namespace dh {

void popup_Time::onActivate() {
    countOpening(world(), keys::PopupLev, Times_pop, PopUp_me);
}

DH_REGISTER(popup_Time) {
    t.field("PopUp_me", &popup_Time::PopUp_me).field("Times_pop", &popup_Time::Times_pop);
}

} // namespace dh

/*
 * Each time its object activates, restarts the gun buttons' animations through the shared menu if
 * there is one, then advances the stored popup counter.
 */
#include "menus/Guns_pop.h"

#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "menus/MenuPrefs.h"
#include "menus/Ui_Scripts.h"

namespace dh {

void Guns_pop::onActivate() {
    if (Ui_Scripts* menu = Ui_Scripts::ui_Scri_ref.get()) menu->Gunbuttonclicked();
    countOpening(world(), keys::PopupGun, Times_pop, PopUp_me);
}

DH_REGISTER(Guns_pop) {
    t.field("PopUp_me", &Guns_pop::PopUp_me).field("Times_pop", &Guns_pop::Times_pop);
}

} // namespace dh

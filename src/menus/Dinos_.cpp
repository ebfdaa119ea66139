/*
 * Ties three menu objects to this object's active state, through the Ui_Scripts that onUiTag
 * finds; when there is none, nothing changes. Deactivation clears all three, whichever was showing
 * by then.
 */
#include "menus/Dinos_.h"

#include "core/SceneHelpers.h"
#include "menus/Ui_Scripts.h"
#include "platform/World.h"

namespace dh {

void Dinos_::onActivate() {
    if (Ui_Scripts* menu = Ui_Scripts::onUiTag(world())) {
        setActive(menu->Mm_dino1, true);
        setActive(menu->Mm_Dino2, false);
        setActive(menu->Mm_dino3, false);
    }
}

void Dinos_::onDeactivate() {
    if (Ui_Scripts* menu = Ui_Scripts::onUiTag(world())) {
        setActive(menu->Mm_dino1, false);
        setActive(menu->Mm_Dino2, false);
        setActive(menu->Mm_dino3, false);
    }
}

DH_REGISTER(Dinos_) {}

} // namespace dh

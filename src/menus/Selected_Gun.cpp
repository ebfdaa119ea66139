/*
 * Works one shop button on the shared menu: a press shows a model, makes the button's gun the
 * current one and offers a way to get it if it is not owned. The model comes from `gun`, while
 * ownership, price text and the current gun come from the catalogue row that the flags select, so
 * the two must agree. The outcome lands in the menu's ureGunselectionWrong, which decides whether
 * play can start.
 */
#include "menus/Selected_Gun.h"

#include <array>

#include "core/GunCatalogue.h"
#include "core/PrefsKeys.h"
#include "core/SceneHelpers.h"
#include "menus/MenuPrefs.h"
#include "menus/Ui_Scripts.h"
#include "platform/World.h"

namespace dh {

void Selected_Gun::onActivate() {
    // Written before the menu is looked up, so it is stored even when there is no menu.
    writeInt(world(), keys::Amrif, 1);
    Ui_Scripts* menu = Ui_Scripts::ui_Scri_ref.get();
    if (!menu) return;
    menu->resetDetailBars();
    setActive(menu->Cost_gun_btn, false);
}

int Selected_Gun::flaggedPosition() const {
    // This order has to match the catalogue's, because the index goes straight to
    // GunCatalogue::byPosition: with only smg set the result is 3. When several flags are set, the
    // first in this list wins.
    const std::array<bool, GunCatalogue::kCount> flags = {Amrifle, pdr,  shotgun2, smg,     shotgun, sniper,  thumper,
                                                          minigun, m64c, qk,       cq16,    slugger, carbine, scrifle};
    for (std::size_t p = 0; p < flags.size(); ++p)
        if (flags[p]) return static_cast<int>(p);
    return -1;
}

void Selected_Gun::GunSelect() {
    Ui_Scripts* menu = Ui_Scripts::ui_Scri_ref.get();
    if (!menu) return;
    // The menu takes the first active model as the gun on display, so one left on could be bought
    // or saved in place of the new one.
    for (const auto& model : menu->AllGuns_) setActive(model, false);
    if (gun >= 0 && static_cast<std::size_t>(gun) < menu->AllGuns_.size())
        setActive(menu->AllGuns_[static_cast<std::size_t>(gun)], true);
    menu->Guns_sprites();

    if (const GunRow* row = GunCatalogue::byPosition(flaggedPosition())) {
        const bool owned = readInt(world(), row->ownershipKey) >= 1;
        // The gun at position 0 gets neither the cost button nor the video offer, even when it is
        // not owned.
        if (row->position == 0) {
            menu->currentgun = 0;
            menu->Gunbuttonclicked();
            if (owned)
                menu->gunOwned();
            else
                menu->ureGunselectionWrong = false;
            setActive(Buy_sprite, true);
        } else {
            setActive(Buy_sprite, true);
            // Set before Gunbuttonclicked, which picks the button to animate by this number.
            menu->currentgun = row->position;
            menu->Gunbuttonclicked();
            if (owned) {
                menu->gunOwned();
            } else {
                // Keeps TouchTostart from loading a level until gunOwned sets it again.
                menu->ureGunselectionWrong = false;
                setActive(menu->Cost_gun_btn, true);
                // The price goes on the cost button's first child; a gun without a costLabel
                // leaves the text there as it was.
                if (menu->Cost_gun_btn && menu->Cost_gun_btn->childCount() > 0 && row->costLabel)
                    setLabel(Ref<SceneObject>(menu->Cost_gun_btn->child(0)), std::string(*row->costLabel));
                setActive(menu->watchtoUnlock, true);
            }
        }
    }
    menu->resetDetailBars();
}

DH_REGISTER(Selected_Gun) {
    t.field("gun", &Selected_Gun::gun)
        .field("Buy_sprite", &Selected_Gun::Buy_sprite)
        .field("Amrifle", &Selected_Gun::Amrifle)
        .field("pdr", &Selected_Gun::pdr)
        .field("shotgun2", &Selected_Gun::shotgun2)
        .field("smg", &Selected_Gun::smg)
        .field("shotgun", &Selected_Gun::shotgun)
        .field("sniper", &Selected_Gun::sniper)
        .field("thumper", &Selected_Gun::thumper)
        .field("minigun", &Selected_Gun::minigun)
        .field("m64c", &Selected_Gun::m64c)
        .field("qk", &Selected_Gun::qk)
        .field("cq16", &Selected_Gun::cq16)
        .field("slugger", &Selected_Gun::slugger)
        .field("carbine", &Selected_Gun::carbine)
        .field("scrifle", &Selected_Gun::scrifle)
        .op("GunSelect", &Selected_Gun::GunSelect);
}

} // namespace dh

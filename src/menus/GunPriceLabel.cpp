/*
 * Resolves the gun's position to a catalogue row each frame, then picks the text from the stored
 * ownership value first and the row's optional price second.
 */
#include "menus/GunPriceLabel.h"

#include "core/GunCatalogue.h"
#include "menus/MenuPrefs.h"
#include "platform/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace dh {

void GunPriceLabel::onFrame() {
    auto* label = object()->get<TextLabel>();
    const GunRow* row = GunCatalogue::byPosition(gun);
    // A position without a catalogue row leaves the label as it is.
    if (!label || !row) return;
    if (readInt(world(), row->ownershipKey) >= 1)
        label->text = "OWNED";
    else
        label->text = row->costLabel ? std::string(*row->costLabel) : "FREE";
}

DH_REGISTER(GunPriceLabel) { t.field("gun", &GunPriceLabel::gun); }

} // namespace dh

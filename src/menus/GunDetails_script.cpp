/*
 * Animates one fill bar: Index__ picks the gun, its flag in Guns allows the growth, and its entry
 * in Gunvalues is the level to reach.
 */
#include "menus/GunDetails_script.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/Image.h"

namespace dh {

namespace {
constexpr float kGrowth = 0.05f;
}

void GunDetails_script::onFrame() {
    if (Index__ < 0) return;
    const auto i = static_cast<std::size_t>(Index__);
    if (i >= Guns.size() || i >= Gunvalues.size() || !Guns[i]) return;
    auto* bar = object()->get<Image>();
    // The step is per frame and only upward; with a target of 0.52, a fill of 0.50 still grows
    // once more, to 0.55.
    if (bar && Gunvalues[i] > bar->fillAmount()) bar->setFillAmount(bar->fillAmount() + kGrowth);
}

void GunDetails_script::False_all() {
    std::fill(Guns.begin(), Guns.end(), false);
}

DH_REGISTER(GunDetails_script) {
    t.field("Guns", &GunDetails_script::Guns)
        .field("Gunvalues", &GunDetails_script::Gunvalues)
        .field("Index__", &GunDetails_script::Index__)
        .field("increase_decrease", &GunDetails_script::increase_decrease)
        .op("False_all", &GunDetails_script::False_all);
}

} // namespace dh

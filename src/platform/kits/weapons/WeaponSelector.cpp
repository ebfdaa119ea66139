/*
 * Keeps the active state of the weapon objects in step with the chosen slot. Selecting, hiding and
 * showing share the hidden flag and putAway_, which holds just the weapons that hideWeapons itself
 * switched off.
 */
#include "platform/kits/weapons/WeaponSelector.h"

namespace dh {

void WeaponSelector::setSlot(int i, SceneObject* weapon) {
    if (i < 0) return;
    if (static_cast<std::size_t>(i) >= slots.size()) slots.resize(static_cast<std::size_t>(i) + 1);
    slots[static_cast<std::size_t>(i)] = Ref<SceneObject>(weapon);
}

SceneObject* WeaponSelector::slot(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(i)].get();
}

void WeaponSelector::select(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= slots.size()) return;
    current = i;
    hidden = false;
    // Selecting ends the hidden state, so a later showWeapons does nothing instead of bringing the
    // old weapon back beside the new one.
    putAway_.clear();
    for (std::size_t j = 0; j < slots.size(); ++j)
        if (SceneObject* w = slots[j].get()) w->setActive(j == static_cast<std::size_t>(i));
}

void WeaponSelector::selectNext() {
    if (slots.empty()) return;
    // Wraps around: with three slots, 2 leads to 0. Empty slots are not skipped, so the step may
    // leave no weapon shown.
    select((current + 1) % static_cast<int>(slots.size()));
}

void WeaponSelector::hideWeapons() {
    // A second pass would find the weapons inactive and leave putAway_ empty, losing what
    // showWeapons has to bring back.
    if (hidden) return;
    hidden = true;
    putAway_.clear();
    for (const auto& s : slots)
        if (SceneObject* w = s.get(); w && w->activeSelf()) {
            putAway_.push_back(s);
            w->setActive(false);
        }
}

void WeaponSelector::showWeapons() {
    if (!hidden) return;
    hidden = false;
    for (const auto& s : putAway_)
        if (SceneObject* w = s.get()) w->setActive(true);
    putAway_.clear();
}

DH_REGISTER(WeaponSelector) {
    t.field("slots", &WeaponSelector::slots)
        .field("current", &WeaponSelector::current)
        .field("hidden", &WeaponSelector::hidden)
        .op("select", &WeaponSelector::select)
        .op("selectNext", &WeaponSelector::selectNext)
        .op("hideWeapons", &WeaponSelector::hideWeapons)
        .op("showWeapons", &WeaponSelector::showWeapons);
}

} // namespace dh

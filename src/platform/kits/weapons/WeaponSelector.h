#pragma once
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace dh {

// The player's weapon slots, in order. select() shows one slot's weapon and hides the others;
// hideWeapons() / showWeapons() put away and bring back whatever was shown (while climbing),
// without touching weapons that were already hidden.
class WeaponSelector : public Behaviour {
public:
    std::vector<Ref<SceneObject>> slots;
    std::int32_t current = 0;
    bool hidden = false; // weapons put away by hideWeapons()

    // Writes a weapon into slot i, growing the list with empty slots as needed; i below 0 is ignored.
    void setSlot(int i, SceneObject* weapon);
    SceneObject* slot(int i) const;
    // Shows slot i's weapon and hides the other slots'; an index outside the list does nothing.
    void select(int i);
    void selectNext();
    void hideWeapons();
    void showWeapons();

private:
    std::vector<Ref<SceneObject>> putAway_;
};

} // namespace dh

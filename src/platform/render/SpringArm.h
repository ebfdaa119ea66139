#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace dh {

class Landscape;

// Keeps a camera out of solid things between it and what it follows, as a spring arm does: after
// the frame's animation, when a collider in `mask` or a landscape's tree lies on the line from the
// object's parent to the object, the object is drawn in along that line to `margin` short of it.
// Nothing else moves: the parent, its path and what it meets stay as they are.
//
//   {"type": "SpringArm", "mask": -3, "margin": 0.25}
class SpringArm : public Component {
public:
    std::int32_t mask = -1; // layer bits of the colliders that block; -1 is every layer
    float margin = 0.25f;   // metres kept short of what blocks

    // Draws the object in when something blocks; run by the SpringArmSystem.
    void hold();

    void onCreate() override;
    std::string validate() const override;

private:
    std::vector<Ref<Landscape>> landscapes_; // the places active when the arm first held
    bool found_ = false;
};

} // namespace dh

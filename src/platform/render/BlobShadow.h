#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// A soft dark patch on the ground under its object, so that animals and props stand on the ground
// instead of floating over it. `size` is its width and length in metres, turned with the object's
// heading; it lies on the active landscape's ground, or at the object's own height without one.
class BlobShadow : public Component {
public:
    Vec2 size{1.0f, 1.0f};
    float strength = 0.45f;
};

} // namespace dh

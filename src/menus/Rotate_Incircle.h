#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// Circles its object about the vertical axis through `Axis_`, turning it with the circle.
class Rotate_Incircle : public Behaviour {
public:
    Ref<SceneObject> Axis_;
    float angle_ = 0.45f;

    void onFrame() override;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// The bullet of a kill shot: flies from the gun to the hit point with its own camera, then kills
// the dinosaur. Its first child is the spinning mesh, its second an effect hidden on arrival.
class Bullet_Script : public Behaviour {
public:
    Ref<SceneObject> Camera_ref;
    Ref<SceneObject> Dinosaur_;
    Vec3 Endpos{0.0f};
    bool Once_ = false;
    float Distance_ = 0;

    void onStart() override;
    void onFrame() override;
    void Off();
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/physics/TriggerListener.h"

namespace dh {

// A ladder's trigger volume (a trigger collider on the same object). A climber that enters it gets
// climbladder = true, ladderposition, ladderforward and climbdirection written into the first
// component of its object (or of the nearest parent) that has a bool field named "climbladder";
// leaving clears climbladder. The fields are written by name, so the kit needs no game header; a
// game declares its climber's fields against these names (platform/Contract.h).
// The ladder object's forward is the way a climber faces it, its up the way up.
class LadderTrigger : public Behaviour, public TriggerListener {
public:
    static constexpr const char* climbLadder = "climbladder";      // bool
    static constexpr const char* ladderPosition = "ladderposition"; // Vec3, world space
    static constexpr const char* ladderForward = "ladderforward";   // Vec3
    static constexpr const char* climbDirectionField = "climbdirection"; // Vec3, unit length

    Vec3 climbDirection{0.0f, 1.0f, 0.0f}; // in the ladder's local space
    Vec3 anchorOffset{0.0f};               // the climber is pulled toward this point, local space

    // The climber's object entered or left the volume.
    void climberEntered(SceneObject* other);
    void climberLeft(SceneObject* other);

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // The component holding the climb fields, on `o` or its nearest parent; null when none.
    static Component* climbTarget(SceneObject* o);
};

} // namespace dh

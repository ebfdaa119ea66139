#pragma once

namespace dh {

class Collider;

// Mixed into a component (usually a Behaviour) to hear about trigger overlaps. The physics step
// calls the hooks of enabled listeners on the trigger's object and on the other collider's
// object (and on each side's rigid-body object), passing the collider of the other side.
// An overlap counts when one side belongs to a RigidBody or is a CharacterController.
// Enter comes on the first step of an overlap, stay on each later one, exit on the first step
// without it (also when the other side was deactivated; not when it was destroyed).
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
};

} // namespace dh

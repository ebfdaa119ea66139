/*
 * Hands a ladder's position and directions to whatever climber touches its trigger. Both trigger
 * callbacks pass the other object to climbTarget and write into the component it finds, so nothing
 * about the climber is remembered here.
 */
#include "platform/kits/weapons/LadderTrigger.h"

#include "platform/Contract.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"

namespace dh {

namespace {
template <class T> void writeField(Component& target, const char* name, const T& value) {
    // A field that is missing under this name and type is skipped, so a climber may declare just
    // some of them.
    if (T* field = fieldOf<T>(&target, name)) *field = value;
}
} // namespace

Component* LadderTrigger::climbTarget(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (fieldOf<bool>(c.get(), climbLadder)) return c.get();
    return nullptr;
}

void LadderTrigger::climberEntered(SceneObject* other) {
    Component* target = climbTarget(other);
    if (!target) return;
    SceneObject& ladder = *object();
    writeField(*target, ladderPosition, ladder.transformPoint(anchorOffset));
    writeField(*target, ladderForward, ladder.forward());
    const Vec3 up = ladder.rotation() * climbDirection;
    const float length = glm::length(up);
    // Dividing by a zero length would give NaN, so world up stands in; on an unturned ladder (0,
    // 2, 0) becomes (0, 1, 0).
    writeField(*target, climbDirectionField, length > 0 ? up / length : Vec3(0, 1, 0));
    writeField(*target, climbLadder, true);
}

void LadderTrigger::climberLeft(SceneObject* other) {
    if (Component* target = climbTarget(other)) writeField(*target, climbLadder, false);
}

void LadderTrigger::onTriggerEnter(Collider& other) {
    climberEntered(other.object());
}

void LadderTrigger::onTriggerExit(Collider& other) {
    climberLeft(other.object());
}

DH_REGISTER(LadderTrigger) {
    t.field("climbDirection", &LadderTrigger::climbDirection)
        .field("anchorOffset", &LadderTrigger::anchorOffset);
}

} // namespace dh

#include "platform/kits/weapons/LadderTrigger.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/physics/Collider.h"

namespace dh {

namespace {
// The climb fields hold plain values; there is nothing to look up.
class NoReferences : public RefResolver {
public:
    void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {
        throw FieldError("a climb field cannot be a reference");
    }
};

template <class T> void writeField(Component& target, const char* name, const T& v) {
    const FieldInfo* f = target.type()->field(name);
    if (!f) return;
    Json value;
    FieldCodec<T>::write(v, value);
    NoReferences none;
    try {
        f->read(target, value, none);
    } catch (const FieldError& e) {
        Log::line("LadderTrigger: " + target.typeName() + "." + name + ": " + e.what());
    }
}
} // namespace

Component* LadderTrigger::climbTarget(SceneObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->type() && c->type()->field("climbladder")) return c.get();
    return nullptr;
}

void LadderTrigger::climberEntered(SceneObject* other) {
    Component* target = climbTarget(other);
    if (!target) return;
    SceneObject& ladder = *object();
    writeField(*target, "ladderposition", ladder.transformPoint(anchorOffset));
    writeField(*target, "ladderforward", ladder.forward());
    const Vec3 up = ladder.rotation() * climbDirection;
    const float length = glm::length(up);
    writeField(*target, "climbdirection", length > 0 ? up / length : Vec3(0, 1, 0));
    writeField(*target, "climbladder", true);
}

void LadderTrigger::climberLeft(SceneObject* other) {
    if (Component* target = climbTarget(other)) writeField(*target, "climbladder", false);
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

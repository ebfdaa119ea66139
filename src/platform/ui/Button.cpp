/*
 * Runs a named operation on a named behaviour when the button is clicked. The names are checked by
 * validate() and looked up again at each click, because the target or its behaviour can go away in
 * between.
 */
#include "platform/ui/Button.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"

namespace dh {

// Only an unset target falls back to the button's own object. One that was set and has since gone
// gives null, so click() reports it instead of calling the wrong object.
SceneObject* Button::targetObject() const {
    return target.empty() ? object() : target.get();
}

bool Button::pressable() const {
    return interactable && isActiveAndEnabled();
}

bool Button::click() {
    if (!pressable()) return false;
    // Played before the binding is looked at, so an unbound button still shows its press.
    if (auto* animator = object()->get<Animator>(); animator && animator->hasState("Touch"))
        animator->play("Touch");
    if (operation.empty()) return false;
    const std::string where = "Button '" + object()->path() + "'";
    SceneObject* t = targetObject();
    if (!t) {
        Log::line(where + ": its target is gone");
        return false;
    }
    Component* c = t->getByTypeName(behaviour);
    if (!c) {
        Log::line(where + ": '" + t->path() + "' has no " + behaviour);
        return false;
    }
    return World::call(*c, operation);
}

std::string Button::validate() const {
    // A button with neither name is valid; clicking it calls nothing and returns false.
    if (behaviour.empty() && operation.empty()) return {};
    if (behaviour.empty())
        return "behaviour: a button with an operation needs the behaviour type that has it";
    if (operation.empty()) return "operation: a button with a behaviour needs an operation";
    const TypeInfo* type = Registry::instance().find(behaviour);
    if (!type) return "behaviour: unknown behaviour type '" + behaviour + "'";
    const OpInfo* op = type->op(operation);
    if (!op) return "operation: " + behaviour + " has no operation '" + operation + "'";
    // click() passes no argument, so an operation that wants one is refused here.
    if (op->arg != ArgKind::None)
        return "operation: " + behaviour + "." + operation + " takes an argument, a button passes none";
    const SceneObject* t = targetObject();
    if (!t) return "target: no object";
    if (!t->getByTypeName(behaviour)) return "behaviour: '" + t->name + "' has no " + behaviour;
    return {};
}

DH_REGISTER(Button) {
    t.field("target", &Button::target)
        .field("behaviour", &Button::behaviour)
        .field("operation", &Button::operation)
        .field("interactable", &Button::interactable);
}

} // namespace dh

#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A pressable widget bound to an operation by name: the operation `operation` of the behaviour of
// type `behaviour` on the object `target` (empty: this button's own object). The binding is
// checked when the scene loads: an unknown type, a target without that behaviour or an unknown
// operation refuses the file, naming the field. A press also plays "Touch" on the button's
// animator when it has that state.
//   {"type": "Button", "target": "Static", "behaviour": "Script_Main", "operation": "Pause_"}
class Button : public Component {
public:
    Ref<SceneObject> target;
    std::string behaviour;
    std::string operation;
    bool interactable = true;

    // Calls the bound operation; false (with one log line when the binding broke since the load)
    // when the button is off, unbound, or its target is gone.
    bool click();
    // Whether a touch can press it now.
    bool pressable() const;

    std::string validate() const override;

private:
    SceneObject* targetObject() const;
};

} // namespace dh

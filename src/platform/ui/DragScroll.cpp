#include "platform/ui/DragScroll.h"

#include "platform/Registry.h"
#include "platform/anim/Animator.h"

namespace dh {

void DragScroll::touch(bool restart) {
    auto* animator = object()->get<Animator>();
    if (!animator) return;
    // A drag goes on over many frames; it keeps the pulse running instead of restarting it.
    if (restart || animator->currentStateName() != "Touch") animator->play("Touch");
}

void DragScroll::press(Vec2 position) {
    if (!isActiveAndEnabled()) return;
    touch(true);
    onPress(position);
}

void DragScroll::drag(Vec2 delta) {
    if (!isActiveAndEnabled()) return;
    touch(false);
    onDrag(delta);
}

void DragScroll::scroll(float amount) {
    if (!isActiveAndEnabled()) return;
    touch(true);
    onScroll(amount);
}

DH_REGISTER(DragScroll) {
    t.field("Nextbutton", &DragScroll::Nextbutton);
}

} // namespace dh

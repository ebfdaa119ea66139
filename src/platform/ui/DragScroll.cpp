/*
 * Passes a widget's presses, drags and wheel turns to the nearest enabled scroll view above it.
 * The animation comes first, then the view moves, and the hook for derived types runs last, so a
 * hook sees the content already moved.
 */
#include "platform/ui/DragScroll.h"

#include "platform/Registry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/ScrollView.h"

namespace dh {

void DragScroll::touch(bool restart) {
    auto* animator = object()->get<Animator>();
    if (!animator) return;
    // A drag goes on over many frames; it keeps the pulse running instead of restarting it.
    if (restart || animator->currentStateName() != "Touch") animator->play("Touch");
}

ScrollView* DragScroll::scrollView() const {
    // The search starts at the parent, so a scroll view on this same object is not found; disabled
    // ones are passed over.
    for (SceneObject* o = object()->parent(); o; o = o->parent())
        if (auto* view = o->get<ScrollView>(); view && view->isActiveAndEnabled()) return view;
    return nullptr;
}

void DragScroll::press(Vec2 position) {
    if (!isActiveAndEnabled()) return;
    touch(true);
    if (ScrollView* view = scrollView()) view->grab();
    onPress(position);
}

void DragScroll::drag(Vec2 delta) {
    if (!isActiveAndEnabled()) return;
    touch(false);
    if (ScrollView* view = scrollView()) view->dragBy(delta);
    onDrag(delta);
}

// Has no enabled check, unlike the others: a widget switched off in mid-drag must still let go, or
// the view would stay held and never coast.
void DragScroll::release() {
    if (ScrollView* view = scrollView()) view->release();
}

void DragScroll::scroll(float amount) {
    if (!isActiveAndEnabled()) return;
    touch(true);
    if (ScrollView* view = scrollView()) view->scrollBy(amount);
    onScroll(amount);
}

DH_REGISTER(DragScroll) {
    t.field("Nextbutton", &DragScroll::Nextbutton);
}

} // namespace dh

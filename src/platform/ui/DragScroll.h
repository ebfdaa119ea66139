#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

class ScrollView;

// A widget that takes presses, drags and scrolls and hands the drags and scrolls on to the
// scroll view it lies in (the gun buttons in their list): each plays "Touch" on this object's
// animator, then calls the matching hook. A button on the same object is pressed by a tap that did
// not drag (see UiSystem). A derived type registers with t.inherits<DragScroll>() and so keeps the
// field `Nextbutton`.
class DragScroll : public Behaviour {
public:
    // An object beside this one (an arrow or marker with its own animator), for subclasses.
    Ref<SceneObject> Nextbutton;

    // Called by the UiSystem: a touch went down on it (screen pixels), moved while down (pixels
    // since the last move), lifted, or a wheel turned over it (notches, up positive).
    void press(Vec2 position);
    void drag(Vec2 delta);
    void release();
    void scroll(float amount);

    // The scroll view above this widget; null when it is in none.
    ScrollView* scrollView() const;

protected:
    virtual void onPress(Vec2) {}
    virtual void onDrag(Vec2) {}
    virtual void onScroll(float) {}

private:
    void touch(bool restart);
};

} // namespace dh

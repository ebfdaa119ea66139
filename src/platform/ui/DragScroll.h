#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace dh {

// A widget that takes presses, drags and scrolls, for behaviours to extend (the gun buttons):
// each plays "Touch" on this object's animator, then calls the matching hook. A derived type
// registers with t.inherits<DragScroll>() and so keeps the field `Nextbutton`.
class DragScroll : public Behaviour {
public:
    // An object beside this one (an arrow or marker with its own animator), for subclasses.
    Ref<SceneObject> Nextbutton;

    // Called by the UiSystem: a touch went down on it (screen pixels), moved while down (pixels
    // since the last move), or a wheel turned over it (notches, up positive).
    void press(Vec2 position);
    void drag(Vec2 delta);
    void scroll(float amount);

protected:
    virtual void onPress(Vec2) {}
    virtual void onDrag(Vec2) {}
    virtual void onScroll(float) {}

private:
    void touch(bool restart);
};

} // namespace dh

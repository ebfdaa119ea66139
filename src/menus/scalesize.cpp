/*
 * Sets its object's local scale again on every frame.
 */
#include "menus/scalesize.h"

#include "platform/SceneObject.h"
#include "platform/render/Gui.h"

namespace dh {

void scalesize::onFrame() {
    const Vec2 screen = Gui::screenSize();
    const float w = screen.x, h = screen.y;
    // The screen size cancels out: at 1920 wide, 1920 / (1920 / 30) is 30.
    object()->setLocalScale(Vec3(w / (w / 30.0f), h / (h / 25.0f), w / (w / 25.0f)));
}

DH_REGISTER(scalesize) {}

} // namespace dh

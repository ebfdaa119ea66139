/*
 * Adds a fixed local turn on each frame, so the speed follows the frame rate.
 */
#include "menus/Rot_test.h"

#include "platform/SceneObject.h"

namespace dh {

void Rot_test::onFrame() {
    object()->setLocalRotation(object()->localRotation() * glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, -1)));
}

DH_REGISTER(Rot_test) {}

} // namespace dh

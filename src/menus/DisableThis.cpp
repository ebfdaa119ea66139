/*
 * Each activation queues Off_ by name, and Off_ deactivates the object a second later.
 */
#include "menus/DisableThis.h"

#include "platform/SceneObject.h"

namespace dh {

void DisableThis::onActivate() {
    invokeLater("Off_", 1.0f);
}

void DisableThis::Off_() {
    object()->setActive(false);
}

DH_REGISTER(DisableThis) {
    t.op("Off_", &DisableThis::Off_);
}

} // namespace dh

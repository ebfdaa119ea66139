/*
 * Gives outside callers one registered operation that deactivates the owning object.
 */
#include "menus/Disable_own.h"

#include "platform/SceneObject.h"

namespace dh {

void Disable_own::OffSelf() {
    object()->setActive(false);
}

DH_REGISTER(Disable_own) {
    t.op("OffSelf", &Disable_own::OffSelf);
}

} // namespace dh

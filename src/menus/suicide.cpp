/*
 * Each activation schedules Off_ by its registered name, so both texts must match.
 */
#include "menus/suicide.h"

#include "platform/SceneObject.h"

namespace dh {

void suicide::onActivate() {
    invokeLater("Off_", 2.0f);
}

void suicide::Off_() {
    object()->setActive(false);
}

DH_REGISTER(suicide) {
    t.op("Off_", &suicide::Off_);
}

} // namespace dh

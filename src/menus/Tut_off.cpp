/*
 * Hides its object on a frame that reports a primary press.
 */
#include "menus/Tut_off.h"

#include "platform/World.h"

namespace dh {

void Tut_off::onFrame() {
    if (world().input().primaryDown()) object()->setActive(false);
}

DH_REGISTER(Tut_off) {}

} // namespace dh

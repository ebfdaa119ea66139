/*
 * Asks the world once, at start, to destroy its own object later.
 */
#include "gameplay/RemoveAfter.h"

#include "platform/World.h"

namespace dh {

void RemoveAfter::onStart() {
    world().destroy(object(), seconds);
}

DH_REGISTER(RemoveAfter) {
    t.field("seconds", &RemoveAfter::seconds);
}

} // namespace dh

/*
 * Steps its object toward EndTarget on each frame and logs an unset target once at start.
 */
#include "dinos/MoveTheir.h"

#include "dinos/ControllerView.h"
#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"

namespace dh {

DH_REGISTER(MoveTheir) {
    t.field("EndTarget", &MoveTheir::EndTarget);
}

void MoveTheir::onStart() {
    // A fault is only logged: onFrame tests EndTarget again and does nothing without it.
    SceneFaults::report(*this, fault());
    playState(*object(), "Walk");
}

void MoveTheir::onFrame() {
    if (!EndTarget || ControllerView::bulletInFlight(world())) return;
    object()->setPosition(stepToward(object()->position(), EndTarget->position(), 0.05f));
}

std::string MoveTheir::fault() const {
    return EndTarget.empty() ? "no EndTarget to walk to" : "";
}

} // namespace dh

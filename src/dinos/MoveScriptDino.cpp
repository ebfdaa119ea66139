/*
 * Slides a dinosaur along world X or Z; a positive Speed_ lowers the coordinate and a negative one
 * raises it. Default_script disables it at death.
 */
#include "dinos/MoveScriptDino.h"

#include "dinos/DinoMotion.h"

namespace dh {

DH_REGISTER(MoveScriptDino) {
    t.field("z", &MoveScriptDino::z).field("Speed_", &MoveScriptDino::Speed_);
}

void MoveScriptDino::onStart() {
    playState(*object(), "Walk");
}

void MoveScriptDino::onFrame() {
    Vec3 p = object()->position();
    (z ? p.z : p.x) -= Speed_;
    object()->setPosition(p);
}

} // namespace dh

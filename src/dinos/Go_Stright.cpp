/*
 * Walks an object from Start_pos toward End_pos and wakes the next walker by timer, not by
 * arrival. Each activation resets the position and restarts the timer, so a leg can be run again.
 */
#include "dinos/Go_Stright.h"

#include "dinos/DinoMotion.h"
#include "dinos/SceneFaults.h"

namespace dh {

DH_REGISTER(Go_Stright) {
    t.field("End_pos", &Go_Stright::End_pos)
        .field("Next_gob", &Go_Stright::Next_gob)
        .field("Start_pos", &Go_Stright::Start_pos)
        .field("Speed_", &Go_Stright::Speed_)
        .field("TimeToUnable", &Go_Stright::TimeToUnable)
        .field("dis", &Go_Stright::dis)
        .op("Enable_Next", &Go_Stright::Enable_Next)
        .op("Own", &Go_Stright::Own);
}

void Go_Stright::onActivate() {
    object()->setPosition(Start_pos);
    invokeLater("Enable_Next", TimeToUnable);
}

void Go_Stright::onStart() {
    SceneFaults::report(*this, fault());
}

void Go_Stright::onFrame() {
    if (!End_pos) return;
    const Vec3 end = End_pos->position();
    dis = glm::distance(object()->position(), end);
    // Own deactivates the object, and onDeactivate then drops a pending Enable_Next: a leg that
    // arrives before TimeToUnable wakes nobody. The distance is taken before the step, so arrival
    // shows one frame after the step that brought it within 3.
    if (dis < 3) {
        Own();
        return;
    }
    object()->setPosition(stepToward(object()->position(), end, Speed_));
}

void Go_Stright::onDeactivate() {
    cancelInvokes();
}

void Go_Stright::Enable_Next() {
    if (Next_gob) Next_gob->setActive(true);
}

void Go_Stright::Own() {
    object()->setActive(false);
}

std::string Go_Stright::fault() const {
    return End_pos.empty() ? "no End_pos to walk to" : "";
}

} // namespace dh

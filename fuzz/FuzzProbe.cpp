/*
 * Ties the names used in scene and script text, such as Count or Ping, to the members of FuzzProbe
 * they reach.
 */
#include "FuzzProbe.h"

namespace dh {

DH_REGISTER(FuzzProbe) {
    t.field("Count", &FuzzProbe::Count)
        .field("Speed", &FuzzProbe::Speed)
        .field("Title", &FuzzProbe::Title)
        .field("Offset", &FuzzProbe::Offset)
        .field("Target", &FuzzProbe::Target)
        .field("Targets", &FuzzProbe::Targets)
        .field("Spawn", &FuzzProbe::Spawn)
        .op("Ping", &FuzzProbe::Ping)
        .op("Add", &FuzzProbe::Add);
}

} // namespace dh

#include "platform/Routine.h"

namespace dh {

Routine::Wait nextFrame() { return Routine::Wait{Routine::Wait::Kind::Frame, 0, false, {}}; }

// The due time is filled in by the world when the routine suspends (it knows the clock).
Routine::Wait waitSeconds(double seconds) { return Routine::Wait{Routine::Wait::Kind::Until, seconds, false, {}}; }

} // namespace dh

#include "PlainTicker.h"

namespace dh {

void PlainTicker::tick() {
    ++ticks;
}

} // namespace dh

#include "platform/FixedStep.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace dh {

namespace {
// Display times that are whole multiples of the step (1/30 s against 1/60 s) must not lose a frame
// to rounding; a thousandth of a step is far below any clock's jitter.
constexpr double kSlack = 1e-3;
} // namespace

FixedStep::FixedStep(float step, int maxCatchUp) : step_(step), maxCatchUp_(std::max(1, maxCatchUp)) {}

int FixedStep::advance(World& world, double displaySeconds, const std::function<void()>& beforeFrame) {
    steps_ += std::max(0.0, displaySeconds) / step_;
    if (simulated_ == 0) steps_ = std::max(steps_, 1.0);
    int ran = 0;
    while (steps_ >= 1 - kSlack && ran < maxCatchUp_) {
        world.beginFrame(step_);
        if (beforeFrame) beforeFrame();
        world.runFrame();
        steps_ -= 1;
        ++ran;
    }
    // Whole frames a stall left beyond the cap are dropped; the fraction of one carries over.
    steps_ = std::max(0.0, steps_ - std::floor(steps_ + kSlack));
    simulated_ += ran;
    return ran;
}

} // namespace dh

#pragma once
#include <functional>

namespace dh {

class World;

// Turns display time into whole world frames of one fixed step, so that the game runs at the same
// speed whatever the display's rate, and a frame in a window is exactly a frame in sim. Display
// time accumulates; each call runs the frames that are due, at most `maxCatchUp` of them, so that
// a stall (a breakpoint, a dragged window) slows the game down instead of spiralling.
class FixedStep {
public:
    explicit FixedStep(float step = 1.0f / 60, int maxCatchUp = 6);

    // Adds `displaySeconds` and runs the frames now due: each is world.beginFrame(step), then
    // beforeFrame (the frame's input), then world.runFrame(). Returns how many ran. The first call
    // runs at least one, so the first picture shows a started scene.
    int advance(World& world, double displaySeconds, const std::function<void()>& beforeFrame = {});

    // Forgets the display time not yet stepped, so the frames still due in this call do not run
    // (a replay that reached its last frame holds still at once, at any speed).
    void dropDue() { steps_ = 0; }
    float step() const { return step_; }
    // Display time carried over to the next frame, as a fraction of a step (0 to 1).
    float carried() const { return static_cast<float>(steps_); }
    long simulated() const { return simulated_; }

private:
    float step_;
    int maxCatchUp_;
    double steps_ = 0; // display time not yet stepped, in steps
    long simulated_ = 0;
};

} // namespace dh

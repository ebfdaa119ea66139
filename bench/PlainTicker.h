#pragma once
#include <string>
#include <vector>

namespace dh {

// The frame loop's work written as plain C++, for comparison: each behaviour a heap object next to
// its owner (a name and a transform, as a scene object has), its flags checked, a virtual call each.
struct PlainOwner {
    std::string name;
    float transform[10] = {};
    std::vector<void*> children, components;
};

struct PlainTicker {
    virtual ~PlainTicker() = default;
    // Defined in its own file, as a behaviour's onFrame is: the loop cannot see which override it
    // calls, so the call stays virtual rather than folded into the loop.
    virtual void tick();
    PlainOwner* owner = nullptr;
    bool enabled = true, active = true;
    int ticks = 0;
};

} // namespace dh

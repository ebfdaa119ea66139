#pragma once
#include <vector>

#include "platform/World.h"

namespace dh {

class SpringArm;

// Holds every spring arm once per frame, after the animation has posed the cameras and before
// anything reads where they are.
class SpringArmSystem : public WorldSystem {
public:
    // Arms join when they are created; they leave when they are destroyed.
    void add(SpringArm& arm);

    void step(World& world) override;
    int order() const override { return 25; }

private:
    std::vector<Ref<SpringArm>> arms_;
};

} // namespace dh

#pragma once
#include "platform/Behaviour.h"
#include "platform/Object.h"

namespace dh {

class Light;

// Flickers this object's light between two intensities along a row of Perlin noise in game time;
// each light starts on its own random row, so lights flicker out of step.
class Lightflicker : public Behaviour {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    Ref<Light> mylight;
    float randomintensity = 0;

    void onStart() override;
    void onFrame() override;
};

} // namespace dh

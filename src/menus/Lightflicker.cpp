/*
 * Sets a light's intensity each frame from Perlin noise: the start picks a random row, and game
 * time moves along it.
 */
#include "menus/Lightflicker.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/Noise.h"
#include "platform/World.h"
#include "platform/render/Light.h"

namespace dh {

void Lightflicker::onStart() {
    randomintensity = std::uniform_real_distribution<float>(0.0f, 6.0f)(world().random());
}

void Lightflicker::onFrame() {
    const float noise = perlinNoise(randomintensity, static_cast<float>(world().time()));
    // Looked up again each frame, so an object without a Light is simply skipped.
    mylight = object()->get<Light>();
    // The clamp keeps noise outside 0..1 from pushing the intensity past its limits; with the
    // default 0.5 and 2.5, noise of 0.25 gives 1.0.
    if (mylight)
        mylight->intensity = std::lerp(minFlickerIntensity, maxFlickerIntensity, std::clamp(noise, 0.0f, 1.0f));
}

DH_REGISTER(Lightflicker) {
    t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity)
        .field("mylight", &Lightflicker::mylight)
        .field("randomintensity", &Lightflicker::randomintensity);
}

} // namespace dh

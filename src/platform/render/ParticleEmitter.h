#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace dh {

// Simple particles: a burst when it becomes active (blood) and/or a steady rate (falling snow),
// born inside a box around the object, moving along `direction` within `spread` degrees, pulled
// down by `gravity`, fading from `colour` to `endColour`. They live in world space, so a burst stays
// where it was made while its object moves on. Game time drives them: a paused game freezes them.
class ParticleEmitter : public Component {
public:
    std::int32_t burst = 0;
    float rate = 0;     // per second
    float lifetime = 1; // seconds
    float speed = 2;
    float spread = 30;                // degrees around `direction`
    Vec3 direction{0.0f, 1.0f, 0.0f}; // in the object's space
    float gravity = 0;                // metres per second squared, downwards
    float size = 0.1f;
    Colour colour{1, 1, 1, 1};
    Colour endColour{1, 1, 1, 0};
    Vec3 area{0.0f}; // size of the birth box, in the object's space
    std::int32_t maxParticles = 400;
    bool emitting = true;
    std::int32_t seed = 7;
    bool prewarm = false; // start as if the steady rate had always been running (snow)

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour of a particle at its age.
    Colour colourAt(const Particle& p) const;

    // Emits a burst now.
    void Play();
    // Stops the steady rate; living particles finish their lives.
    void Stop();

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    // Advances the particles by `dt` game seconds.
    void advance(float dt);

private:
    void emit(int count);
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    float owed_ = 0; // fraction of a particle carried to the next frame
    bool seeded_ = false;
};

} // namespace dh

/*
 * Simulates particles on the CPU, in world space, for a renderer to read. Activation seeds the
 * generator once and emits the burst, plus a prewarmed stream when asked; after that each frame
 * ages, moves and removes particles before emitting the new ones that the rate has earned. Every
 * birth goes through emit, which enforces the cap and draws from the emitter's own generator, so
 * the order of the draws decides the pattern. Deactivation drops all particles and the carried
 * fraction but keeps the generator's state.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace dh {

DH_REGISTER(ParticleEmitter) {
    t.field("burst", &ParticleEmitter::burst)
        .field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("direction", &ParticleEmitter::direction)
        .field("gravity", &ParticleEmitter::gravity)
        .field("size", &ParticleEmitter::size)
        .field("colour", &ParticleEmitter::colour)
        .field("endColour", &ParticleEmitter::endColour)
        .field("area", &ParticleEmitter::area)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("emitting", &ParticleEmitter::emitting)
        .field("seed", &ParticleEmitter::seed)
        .field("prewarm", &ParticleEmitter::prewarm)
        .op("Play", &ParticleEmitter::Play)
        .op("Stop", &ParticleEmitter::Stop);
}

Colour ParticleEmitter::colourAt(const Particle& p) const {
    // With a lifetime of 2, a particle aged 0.5 gives t = 0.25, so alpha going from 1 to 0 stands
    // at 0.75. A lifetime of zero or less shows the end colour and avoids the division.
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(colour.r, endColour.r), mix(colour.g, endColour.g), mix(colour.b, endColour.b),
            mix(colour.a, endColour.a)};
}

void ParticleEmitter::Play() {
    emit(burst);
}

void ParticleEmitter::Stop() {
    emitting = false;
}

void ParticleEmitter::onActivate() {
    if (!seeded_) {
        // Its own generator, so particles never shift the world's random draws that gameplay makes.
        rng_.seed(static_cast<std::uint32_t>(seed) + 1u);
        // Seeding happens only once, so a later activation carries on the random sequence instead
        // of repeating the first burst.
        seeded_ = true;
    }
    emit(burst);
    if (prewarm && emitting && rate > 0 && lifetime > 0) {
        // Start as if the stream had always run: ages spread over a lifetime, moved on accordingly.
        const std::size_t first = particles_.size();
        // Rate times lifetime is the steady population: 40 a second living 3 seconds makes 120.
        // Starting at `first` leaves the burst just emitted at age zero.
        emit(static_cast<int>(rate * lifetime));
        std::uniform_real_distribution<float> ageOf(0.0f, lifetime);
        for (std::size_t i = first; i < particles_.size(); ++i) {
            Particle& p = particles_[i];
            p.age = ageOf(rng_);
            // The closed form needs the birth velocity, so gravity is taken off the velocity only
            // afterwards.
            p.position += p.velocity * p.age - Vec3(0, 0.5f * gravity * p.age * p.age, 0);
            p.velocity.y -= gravity * p.age;
        }
    }
}

void ParticleEmitter::onDeactivate() {
    particles_.clear();
    owed_ = 0;
}

void ParticleEmitter::onFrame() {
    advance(world().deltaTime());
}

void ParticleEmitter::advance(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, which frees room under the cap; new particles are born at age
    // zero and first move on the next advance.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (emitting && rate > 0) {
        // At 50 a second and 0.016 s frames, 0.8 is owed and nothing is born; the next frame owes
        // 1.6, emits one and carries 0.6. Births refused for lack of room are not carried over.
        owed_ += rate * dt;
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        emit(n);
    }
}

void ParticleEmitter::emit(int count) {
    if (!object() || count <= 0) return;
    // The cap is 20000 however large maxParticles is, and a negative maxParticles leaves no room.
    const int room = std::max(0, std::min(maxParticles, 20000) - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count == 0) return;
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    std::uniform_real_distribution<float> zeroOne(0.0f, 1.0f);
    const Mat4 m = object()->localToWorld();
    const float len = glm::length(direction);
    const Vec3 dir = len > 1e-6f ? direction / len : Vec3(0, 1, 0);
    // Crossing a nearly vertical direction with the up axis would give a vector close to zero
    // length, which cannot be normalised reliably, so the x axis serves there.
    const Vec3 side = std::abs(dir.y) < 0.9f ? glm::normalize(glm::cross(dir, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 side2 = glm::cross(dir, side);
    const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        Particle p;
        const Vec3 local(area.x * unit(rng_), area.y * unit(rng_), area.z * unit(rng_));
        p.position = Vec3(m * glm::vec4(local, 1.0f));
        // A direction within the cone, spread evenly over its cap.
        const float cosA = 1.0f - zeroOne(rng_) * (1.0f - std::cos(maxAngle));
        // Rounding can push the difference slightly below zero, which would make the root NaN.
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const float turn = 6.2831853f * zeroOne(rng_);
        const Vec3 d = dir * cosA + (side * std::cos(turn) + side2 * std::sin(turn)) * sinA;
        // The zero w leaves out the object's translation. Normalising afterwards keeps its scale
        // from changing the speed, which then varies from 0.6 to 1 times `speed`: 1.2 to 2 for a
        // speed of 2.
        p.velocity = Vec3(m * glm::vec4(d, 0.0f));
        const float l = glm::length(p.velocity);
        p.velocity = (l > 1e-6f ? p.velocity / l : Vec3(0, 1, 0)) * speed * (0.6f + 0.4f * zeroOne(rng_));
        particles_.push_back(p);
    }
}

} // namespace dh

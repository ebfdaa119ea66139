/*
 * Computes a repeatable rolling surface as a sum of three sine waves. Each height or normal query
 * rebuilds the waves from the seed and wavelength, so nothing is cached and a changed field counts
 * at once. gridHeight samples the same height function at cell corners and blends across one flat
 * triangle. An amplitude of zero skips all of this.
 */
#include "platform/physics/Terrain.h"

#include <cmath>

namespace dh {

namespace {

struct Wave {
    float dx, dz, k, phase, weight;
};

// Three waves at growing frequencies and shrinking weights; directions and phases from the seed.
void wavesOf(const Terrain& t, Wave (&out)[3]) {
    std::uint32_t s = static_cast<std::uint32_t>(t.seed) * 2654435761u + 12345u;
    // Yields values from 0 up to but not including 1: the top 24 bits of the state over 2^24. The
    // order of calls matters, since each wave draws its angle first and its phase second.
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    const float wavelength = t.wavelength > 0.01f ? t.wavelength : 0.01f;
    const float base = 2.0f * 3.14159265f / wavelength;
    const float scale[3] = {1.0f, 1.7f, 2.9f};
    // The weights sum to 1, so the height never exceeds the amplitude.
    const float weight[3] = {0.55f, 0.3f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        const float angle = next() * 6.2831853f;
        out[i] = {std::cos(angle), std::sin(angle), base * scale[i], next() * 6.2831853f, weight[i]};
    }
}

} // namespace

float Terrain::height(float x, float z) const {
    if (flat()) return 0;
    Wave w[3];
    wavesOf(*this, w);
    float h = 0;
    for (const Wave& v : w)
        h += v.weight * std::sin(v.k * (v.dx * x + v.dz * z) + v.phase);
    return amplitude * h;
}

Vec3 Terrain::normal(float x, float z) const {
    if (flat()) return Vec3(0, 1, 0);
    Wave w[3];
    wavesOf(*this, w);
    float gx = 0, gz = 0;
    for (const Wave& v : w) {
        // Slope of one wave along its direction: the derivative of the sine brings out the factor
        // k.
        const float c = v.weight * v.k * std::cos(v.k * (v.dx * x + v.dz * z) + v.phase);
        gx += c * v.dx;
        gz += c * v.dz;
    }
    return glm::normalize(Vec3(-amplitude * gx, 1.0f, -amplitude * gz));
}

float Terrain::gridHeight(float x, float z, float cellSize) const {
    if (flat()) return 0;
    if (!(cellSize > 0)) return height(x, z);
    // Floor, not truncation, keeps negative positions in the right cell: x = -1 with cells of 2
    // gives x0 = -2 and u = 0.5.
    const float x0 = std::floor(x / cellSize) * cellSize;
    const float z0 = std::floor(z / cellSize) * cellSize;
    const float u = (x - x0) / cellSize;
    const float v = (z - z0) / cellSize;
    const float h00 = height(x0, z0);
    const float h11 = height(x0 + cellSize, z0 + cellSize);
    // Below the diagonal (u > v) the triangle is (0,0) (1,0) (1,1); above it (0,0) (1,1) (0,1).
    if (u > v) return h00 + u * (height(x0 + cellSize, z0) - h00) + v * (h11 - height(x0 + cellSize, z0));
    return h00 + v * (height(x0, z0 + cellSize) - h00) + u * (h11 - height(x0, z0 + cellSize));
}

void Terrain::reflect(RecordFields<Terrain>& f) {
    f.field("amplitude", &Terrain::amplitude)
        .field("wavelength", &Terrain::wavelength)
        .field("seed", &Terrain::seed);
}

} // namespace dh

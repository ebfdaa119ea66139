/*
 * Computes gradient noise by hashing the four lattice corners around a point through a shuffled
 * table, taking each corner's gradient against the offset to the point, and blending the four
 * results, first along x, then along y. The table is built on the first call and only read
 * afterwards, so a result depends on the arguments alone.
 */
#include "platform/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace dh {

namespace {

// A fixed shuffle of 0..255, repeated, so lattice hashes wrap without a modulo.
const std::array<std::uint8_t, 512>& permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::uint32_t state = 0x9E3779B9u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The shift drops the generator's low bits, which repeat with short periods when
            // arithmetic wraps at a power of two.
            const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[j]);
        }
        std::array<std::uint8_t, 512> out{};
        for (std::size_t i = 0; i < 512; ++i) out[i] = p[i & 255];
        return out;
    }();
    return table;
}

// Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The dot product of the offset with one of eight gradient directions picked by the hash.
float grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float perlinNoise(float x, float y) {
    const auto& p = permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // Floor keeps cells continuous below zero: x = -0.25 gives fx = -1, xi = 255 and dx = 0.75.
    const auto xi = static_cast<std::size_t>(static_cast<long long>(fx) & 255);
    const auto yi = static_cast<std::size_t>(static_cast<long long>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float bottom = std::lerp(grad(aa, dx, dy), grad(ba, dx - 1, dy), u);
    const float top = std::lerp(grad(ab, dx, dy - 1), grad(bb, dx - 1, dy - 1), u);
    // The raw value lies within about -1..1.
    return (std::lerp(bottom, top, v) + 1.0f) * 0.5f;
}

} // namespace dh

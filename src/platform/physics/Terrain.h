#pragma once
#include <cstdint>

#include "platform/Math.h"
#include "platform/Registry.h"

namespace dh {

// Gently rolling ground: a smooth height field made of a few long waves. The ground collider
// samples it on a grid and the renderer draws the same grid, so feet and picture agree.
struct Terrain {
    float amplitude = 0;   // largest height above or below zero; 0 is flat
    float wavelength = 60; // distance between neighbouring hilltops
    std::int32_t seed = 0; // picks the waves' directions and phases

    bool operator==(const Terrain&) const = default;
    bool flat() const { return amplitude == 0; }
    // Height at (x, z) in the ground's local space.
    float height(float x, float z) const;
    // Unit normal of the smooth surface at (x, z).
    Vec3 normal(float x, float z) const;
    // Height of the grid the ground collider is built from: cells of `cellSize`, each split along
    // the diagonal from its low-x low-z corner to its high-x high-z corner. Corners lie on height().
    float gridHeight(float x, float z, float cellSize) const;

    static void reflect(RecordFields<Terrain>& f);
};

} // namespace dh

#pragma once

namespace dh {

// Two-dimensional Perlin gradient noise, rescaled to about 0..1 (0.5 at every lattice point). The
// same point always gives the same value; nearby points give nearby values.
float perlinNoise(float x, float y);

} // namespace dh

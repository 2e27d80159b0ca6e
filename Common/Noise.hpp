// Two-dimensional gradient noise (Ken Perlin's improved noise in the plane z = 0)
// and its octave sum, for terrain shapes.
#pragma once

namespace common {

// About -1 to 1; 0 at the lattice points of non-negative coordinates, period 256.
// A negative coordinate takes its cell from truncation toward zero but its
// fraction from the floor, so noise(x) equals noise(x + 1) for x in (-1, 0).
float PerlinNoise2D(float x, float y);
// Sum over the octaves of PerlinNoise2D at frequencies 1, 2, 4, ... weighted 1,
// gain, gain^2, ...; not normalised.
float FractalNoise2D(float x, float y, unsigned octaves, float gain);

} // namespace common

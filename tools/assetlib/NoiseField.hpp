// Seeded noise fields that tile: every lattice wraps at the given period (in
// lattice cells), so a picture made over one period repeats without seams.
#pragma once

#include <cstdint>

namespace assetlib {

// Gradient noise, about -1 to 1.
double TileNoise(std::uint32_t seed, double x, double y, int period);
// With its own period along each axis, for stretched patterns such as grain.
double TileNoise(std::uint32_t seed, double x, double y, int periodX, int periodY);
double TileFbm(std::uint32_t seed, double x, double y, int periodX, int periodY, int octaves, double gain);
// Octaves of TileNoise at doubling frequency and period, weighted 1, gain,
// gain², ..., normalised to about -1 to 1.
double TileFbm(std::uint32_t seed, double x, double y, int period, int octaves, double gain = 0.5);
// 1 - |noise| summed like TileFbm: sharp crests for cracks, veins and caustics.
double TileRidged(std::uint32_t seed, double x, double y, int period, int octaves, double gain = 0.5);

// Distances to the nearest and the second-nearest seeded cell point.
struct CELL_DISTANCES {
    double F1;
    double F2;
    std::uint32_t Id; // a hash of the nearest cell, for per-cell colour
};
CELL_DISTANCES TileCells(std::uint32_t seed, double x, double y, int period);
CELL_DISTANCES TileCells(std::uint32_t seed, double x, double y, int periodX, int periodY);

} // namespace assetlib

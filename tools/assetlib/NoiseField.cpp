/*
 * Computes repeatable noise from hashed lattice cells without storing any tables of random values.
 * Cell coordinates are wrapped before they are hashed, while distances use the unwrapped ones, and
 * this is what makes the fields join at the period. TileFbm and TileRidged sum octaves of
 * TileNoise, and TileCells scatters one point in each cell. Periods must be positive.
 */
#include "tools/assetlib/NoiseField.hpp"

#include <cmath>

#include "tools/assetlib/AssetMath.hpp"

namespace assetlib {

namespace {

// Sixteen unit gradients, evenly around the circle.
constexpr double GRADIENTS[16][2] = {
    {1.0, 0.0},         {0.923879533, 0.382683432},   {0.707106781, 0.707106781},   {0.382683432, 0.923879533},
    {0.0, 1.0},         {-0.382683432, 0.923879533},  {-0.707106781, 0.707106781},  {-0.923879533, 0.382683432},
    {-1.0, 0.0},        {-0.923879533, -0.382683432}, {-0.707106781, -0.707106781}, {-0.382683432, -0.923879533},
    {0.0, -1.0},        {0.382683432, -0.923879533},  {0.707106781, -0.707106781},  {0.923879533, -0.382683432},
};

int Wrap(long long i, int period)
{
    // The remainder takes the sign of i, so negative cells need the shift: with period 8, cell -1
    // gives -1 and becomes 7.
    const long long m = i % period;
    return static_cast<int>(m < 0 ? m + period : m);
}

double Corner(std::uint32_t seed, long long ix, long long iy, int px, int py, double dx, double dy)
{
    // The low four bits of the hash pick one of the sixteen gradients; its dot product with the
    // offset from the corner is zero at the corner itself.
    const double* g =
        GRADIENTS[Hash(seed, static_cast<std::uint32_t>(Wrap(ix, px)), static_cast<std::uint32_t>(Wrap(iy, py))) & 15];
    return g[0] * dx + g[1] * dy;
}

double Fade(double t)
{
    // Runs from 0 to 1 with flat slope and curvature at both ends, so neighbouring cells meet
    // without visible creases.
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

} // namespace

double TileNoise(std::uint32_t seed, double x, double y, int period)
{
    return TileNoise(seed, x, y, period, period);
}

double TileNoise(std::uint32_t seed, double x, double y, int px, int py)
{
    const double fx = Floor(x), fy = Floor(y);
    const auto ix = static_cast<long long>(fx), iy = static_cast<long long>(fy);
    const double dx = x - fx, dy = y - fy;
    const double n00 = Corner(seed, ix, iy, px, py, dx, dy);
    const double n10 = Corner(seed, ix + 1, iy, px, py, dx - 1.0, dy);
    const double n01 = Corner(seed, ix, iy + 1, px, py, dx, dy - 1.0);
    const double n11 = Corner(seed, ix + 1, iy + 1, px, py, dx - 1.0, dy - 1.0);
    const double u = Fade(dx), v = Fade(dy);
    // At a cell's centre each corner is 0.7071 away, so the blend can reach 0.7071 there, and the
    // factor √2 brings that to 1. At whole coordinates the result is always 0.
    return Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v) * 1.4142135;
}

double TileFbm(std::uint32_t seed, double x, double y, int period, int octaves, double gain)
{
    return TileFbm(seed, x, y, period, period, octaves, gain);
}

double TileFbm(std::uint32_t seed, double x, double y, int px, int py, int octaves, double gain)
{
    double sum = 0.0, weight = 1.0, total = 0.0, f = 1.0;
    for (int o = 0; o < octaves; ++o) {
        const int k = static_cast<int>(f);
        // Period and frequency grow together, so every octave repeats over the same stretch: with
        // period 4 the third octave wraps at 16 cells over x · 4. The seed step gives each octave
        // its own lattice.
        sum += TileNoise(seed + static_cast<std::uint32_t>(o) * 101u, x * f, y * f, px * k, py * k) * weight;
        total += weight;
        weight *= gain;
        f *= 2.0;
    }
    // Dividing by the summed weights keeps the range whatever the gain: three octaves at 0.5 total
    // 1.75. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

double TileRidged(std::uint32_t seed, double x, double y, int period, int octaves, double gain)
{
    double sum = 0.0, weight = 1.0, total = 0.0, f = 1.0;
    for (int o = 0; o < octaves; ++o) {
        const double n = TileNoise(seed + static_cast<std::uint32_t>(o) * 131u, x * f, y * f,
                                   period * static_cast<int>(f));
        // Crests of 1 lie where the noise crosses zero, so the sum stays at about 0 to 1 rather
        // than going negative.
        sum += (1.0 - std::fabs(n)) * weight;
        total += weight;
        weight *= gain;
        f *= 2.0;
    }
    return sum / total;
}

CELL_DISTANCES TileCells(std::uint32_t seed, double x, double y, int period)
{
    return TileCells(seed, x, y, period, period);
}

CELL_DISTANCES TileCells(std::uint32_t seed, double x, double y, int px, int py)
{
    const double fx = Floor(x), fy = Floor(y);
    const auto ix = static_cast<long long>(fx), iy = static_cast<long long>(fy);
    CELL_DISTANCES d{1e9, 1e9, 0};
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const auto cx = static_cast<std::uint32_t>(Wrap(ix + i, px));
            const auto cy = static_cast<std::uint32_t>(Wrap(iy + j, py));
            const std::uint32_t h = Hash(seed, cx, cy);
            // These px and py are the point's position and hide the periods of the same names,
            // which are used just above. The words 1 and 2 draw separate offsets from one cell
            // hash.
            const double px = static_cast<double>(ix + i) + HashUnit(h, 1), py = static_cast<double>(iy + j) + HashUnit(h, 2);
            const double dist = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (dist < d.F1) {
                // The old nearest moves down before it is replaced: distances 0.6, 0.4, 0.5 end as
                // F1 = 0.4 and F2 = 0.5.
                d.F2 = d.F1;
                d.F1 = dist;
                d.Id = h;
            } else if (dist < d.F2) {
                d.F2 = dist;
            }
        }
    }
    return d;
}

} // namespace assetlib

// Where the meshes' unwraps put a texel: lathes, ellipsoids and tubes run u
// around their axis and v from one pole to the other, so a pattern painted on
// the unit sphere point of (u, v) has no seam across u and no pinch at the poles.
#pragma once

#include <cstdint>

#include "tools/assetlib/AssetMath.hpp"
#include "tools/assetlib/NoiseField.hpp"

namespace texgen {

struct SPHERE_POINT {
    double X, Y, Z;
};

// v = 0 at the top (+Y), v = 1 at the bottom; u = 0.25 faces +Z.
inline SPHERE_POINT OnSphere(double u, double v)
{
    const double s = assetlib::SinTurns(v * 0.5), c = assetlib::CosTurns(v * 0.5);
    return {s * assetlib::CosTurns(u), c, s * assetlib::SinTurns(u)};
}

// Noise of about -1 to 1 over the sphere point of (u, v), features about
// 1 / scale of the radius across: plane noise on the three axis planes.
inline double SolidFbm(std::uint32_t seed, double u, double v, double scale, int octaves)
{
    // Lattices far larger than the sphere, so they never visibly repeat.
    constexpr int PERIOD = 4096;
    const SPHERE_POINT p = OnSphere(u, v);
    const double x = 64.0 + p.X * scale, y = 64.0 + p.Y * scale, z = 64.0 + p.Z * scale;
    return 0.6 * (assetlib::TileFbm(seed, x, y, PERIOD, octaves) + assetlib::TileFbm(seed + 1, y, z, PERIOD, octaves) +
                  assetlib::TileFbm(seed + 2, z, x, PERIOD, octaves));
}

// Sharp crests where SolidFbm crosses zero: cracks, grooves and veins.
inline double SolidRidged(std::uint32_t seed, double u, double v, double scale, int octaves)
{
    const double n = SolidFbm(seed, u, v, scale, octaves);
    return 1.0 - (n < 0.0 ? -n : n);
}

} // namespace texgen

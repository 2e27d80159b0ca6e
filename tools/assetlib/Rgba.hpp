// A colour with straight alpha, each channel 0 to 1 in display (sRGB) values.
#pragma once

#include <cstdint>

#include "tools/assetlib/AssetMath.hpp"

namespace assetlib {

struct RGBA {
    double R = 0.0, G = 0.0, B = 0.0, A = 1.0;
};

// From 0xRRGGBB.
inline RGBA Hex(std::uint32_t rgb, double alpha = 1.0)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
inline RGBA Mix(const RGBA& a, const RGBA& b, double t)
{
    return {Lerp(a.R, b.R, t), Lerp(a.G, b.G, t), Lerp(a.B, b.B, t), Lerp(a.A, b.A, t)};
}
inline RGBA Scale(const RGBA& c, double k)
{
    return {c.R * k, c.G * k, c.B * k, c.A};
}
inline RGBA WithAlpha(const RGBA& c, double a)
{
    return {c.R, c.G, c.B, a};
}
inline RGBA Add(const RGBA& a, const RGBA& b, double k = 1.0)
{
    return {a.R + b.R * k, a.G + b.G * k, a.B + b.B * k, a.A};
}
// The colour at t of a ramp through the stops, spread evenly over [0, 1].
template <std::size_t N>
RGBA Ramp(const RGBA (&stops)[N], double t)
{
    const double x = Clamp(t, 0.0, 1.0) * (N - 1);
    const std::size_t i = x >= N - 1 ? N - 2 : static_cast<std::size_t>(x);
    return Mix(stops[i], stops[i + 1], x - i);
}

} // namespace assetlib

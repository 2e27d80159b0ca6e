// Maths for the generators that gives the same bits on every machine: the C
// library's transcendental functions pick different code paths on different
// processors, so the shapes and voices use these instead. Only +, -, *, / and
// sqrt, which IEEE arithmetic rounds exactly, in a fixed order.
#pragma once

#include <cstdint>

namespace assetlib {

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// sin(2π·turns).
double SinTurns(double turns);
inline double CosTurns(double turns)
{
    return SinTurns(turns + 0.25);
}
// e^x for |x| up to a few hundred.
double Exp(double x);
// x^y for x > 0.
double Pow(double x, double y);
// Natural logarithm for x > 0.
double Log(double x);
// atan2(y, x) / 2π in (-0.5, 0.5].
double Atan2Turns(double y, double x);

inline double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
inline double SmoothStep(double e0, double e1, double x)
{
    const double t = Clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
// The largest integer not above x, for |x| < 2^52.
double Floor(double x);
inline double Fract(double x)
{
    return x - Floor(x);
}

// A 32-bit mix of the words, for seeded lattices and dither.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Hash to [0, 1).
inline double HashUnit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0)
{
    return Hash(a, b, c) * (1.0 / 4294967296.0);
}

} // namespace assetlib

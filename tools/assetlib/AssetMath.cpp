#include "tools/assetlib/AssetMath.hpp"

#include <cmath>

namespace assetlib {

double Floor(double x)
{
    const double t = static_cast<double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1.0 : t;
}

double SinTurns(double turns)
{
    // Reduce to [-0.25, 0.25] turns by symmetry, then an odd Taylor series,
    // exact to double rounding there.
    double t = turns - Floor(turns);
    if (t > 0.5)
        t -= 1.0;
    if (t > 0.25)
        t = 0.5 - t;
    else if (t < -0.25)
        t = -0.5 - t;
    const double x = t * TWO_PI;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 11; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double Exp(double x)
{
    // e^x = (e^(x/2^k))^(2^k) with a short series for the small argument.
    int k = 0;
    double r = x;
    while (r > 0.5 || r < -0.5) {
        r *= 0.5;
        ++k;
    }
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term *= r / n;
        sum += term;
    }
    for (int i = 0; i < k; ++i)
        sum *= sum;
    return sum;
}

double Log(double x)
{
    // x = m·2^e with m in [0.75, 1.5), then the series of atanh.
    int e = 0;
    double m = x;
    while (m >= 1.5) {
        m *= 0.5;
        ++e;
    }
    while (m < 0.75) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double term = s, sum = 0.0;
    for (int n = 0; n < 20; ++n) {
        sum += term / (2 * n + 1);
        term *= s2;
    }
    return 2.0 * sum + e * 0.69314718055994530942;
}

double Pow(double x, double y)
{
    return Exp(y * Log(x));
}

double Atan2Turns(double y, double x)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    // atan of the ratio within [0, 1] by halving the angle twice, then a series.
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool swap = ay > ax;
    double t = swap ? ax / ay : ay / ax;
    for (int i = 0; i < 2; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double term = t, sum = 0.0;
    for (int n = 0; n < 16; ++n) {
        sum += term / (2 * n + 1);
        term *= -t2;
    }
    double a = sum * 4.0;
    if (swap)
        a = PI / 2.0 - a;
    if (x < 0.0)
        a = PI - a;
    if (y < 0.0)
        a = -a;
    return a / TWO_PI;
}

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

} // namespace assetlib

/*
 * Computes 2D gradient noise and sums it over octaves. PerlinNoise2D hashes the four corners of a
 * lattice cell through the doubled permutation, takes a gradient value at each and blends them
 * with faded weights; FractalNoise2D repeats this at doubling frequencies. The tables are
 * constants built at compile time, so equal inputs give equal results.
 */
#include "Common/Noise.hpp"

#include <cmath>
#include <cstdint>

#include "Common/Strings.hpp"

namespace common {

namespace {

// Ken Perlin's reference permutation of his improved noise.
constexpr std::uint32_t g_PerlinPermutation[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, 140, 36, 103, 30,
    69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148, 247, 120, 234, 75, 0, 26, 197, 62,
    94, 252, 219, 203, 117, 35, 11, 32, 57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136,
    171, 168, 68, 175, 74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, 65, 25, 63, 161,
    1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3, 64, 52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126,
    255, 82, 85, 212, 207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, 129, 22, 39, 253,
    19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, 218, 246, 97, 228, 251, 34, 242, 193,
    238, 210, 144, 12, 191, 179, 162, 241, 81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31,
    181, 199, 106, 157, 184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
};

constexpr bool IsPermutation(const std::uint32_t (&table)[256])
{
    bool seen[256] = {};
    for (std::uint32_t v : table) {
        // The range test comes first because v indexes seen. With 256 entries, all in range and
        // none repeated, every value from 0 to 255 occurs exactly once.
        if (v > 255 || seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}
static_assert(IsPermutation(g_PerlinPermutation));

// The permutation twice, so that indices up to 511 need no wrap.
struct PERMUTATION_TABLE {
    std::uint32_t p[512];
};

constexpr PERMUTATION_TABLE MakePermutationTable()
{
    PERMUTATION_TABLE t = {};
    for (int i = 0; i < 512; ++i)
        t.p[i] = g_PerlinPermutation[i & 255];
    return t;
}

constexpr PERMUTATION_TABLE g_Permutation = MakePermutationTable();

float Fade(float t)
{
    // Runs from 0 through 0.5 at t = 0.5 to 1, with zero first and second derivatives at both
    // ends, so the blend has no crease where cells meet.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float LerpScalar(float t, float a, float b)
{
    return a + t * (b - a);
}

// The gradients of the 3D noise with z = 0.
float Grad(std::uint32_t hash, float dx, float dy)
{
    // The low four bits pick the direction: 0 gives dx + dy, while 5 takes dx and 0 and negates
    // the first, giving -dx.
    const std::uint32_t h = hash & 15;
    const float a = h < 8 ? dx : dy;
    const float b = h < 4 ? dy : (h == 12 || h == 14 ? dx : 0.0f);
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}

// The integer part by truncation toward zero, AND 255; defined for every finite
// coordinate, where a plain int conversion is not.
std::uint32_t Cell(float v)
{
    const double wrapped = std::fmod(std::trunc(static_cast<double>(v)), 256.0);
    // fmod keeps the sign, so negatives are shifted up: -3.7 truncates to -3 and becomes 253, the
    // same as -3 AND 255.
    return static_cast<std::uint32_t>(wrapped < 0 ? wrapped + 256.0 : wrapped);
}

} // namespace

float PerlinNoise2D(float x, float y)
{
    const std::uint32_t X = Cell(x);
    const std::uint32_t Y = Cell(y);
    const float fx = x - Floor(x);
    const float fy = y - Floor(y);
    const float u = Fade(fx);
    const float v = Fade(fy);
    const std::uint32_t* p = g_Permutation.p;
    // X and Y are at most 255, so A and B are at most 510, and the A + 1 and B + 1 below stay
    // within the 512 entries.
    const std::uint32_t A = p[X] + Y;
    const std::uint32_t B = p[X + 1] + Y;
    // Each corner gets the offset from itself, hence the fx - 1 and fy - 1. At whole coordinates
    // both fractions and both weights are 0, so the result is 0.
    return LerpScalar(v, LerpScalar(u, Grad(p[p[A]], fx, fy), Grad(p[p[B]], fx - 1, fy)),
                      LerpScalar(u, Grad(p[p[A + 1]], fx, fy - 1), Grad(p[p[B + 1]], fx - 1, fy - 1)));
}

float FractalNoise2D(float x, float y, unsigned octaves, float gain)
{
    float sum = 0.0f;
    float frequency = 1.0f;
    float amplitude = 1.0f;
    // With gain 0.5, three octaves weigh 1, 0.5 and 0.25 at frequencies 1, 2 and 4. The sum is not
    // divided by the total weight, so its range grows with the octaves; zero octaves give 0.
    for (unsigned i = 0; i < octaves; ++i) {
        sum += PerlinNoise2D(x * frequency, y * frequency) * amplitude;
        frequency *= 2.0f;
        amplitude *= gain;
    }
    return sum;
}

} // namespace common

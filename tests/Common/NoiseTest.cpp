/*
 * Pins PerlinNoise2D to fixed values, to zero at whole coordinates, to a period of 256 on both
 * axes and to its cell choice below zero. FractalNoise2D is then checked as a weighted sum of
 * those same calls. Exact comparison is used wherever both sides should run the same arithmetic on
 * the same cell and fraction; only tabulated values and the three-octave sum get a tolerance.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "Common/Noise.hpp"

using namespace common;

TEST(Noise, MatchesTheReferenceImprovedNoiseAtZEqualsZero)
{
    // Values of Ken Perlin's 3D reference implementation at z = 0.
    struct CASE {
        float x, y, value;
    };
    const CASE cases[] = {
        {0.5f, 0.5f, -0.25f},
        {1.25f, 3.75f, -0.20895767f},
        {10.5f, 0.125f, -0.43649673f},
        {100.375f, 7.625f, 0.26926708f},
        {3.0625f, 250.875f, 0.07409025f},
        {200.8125f, 99.4375f, 0.00688817f},
    };
    for (const CASE& c : cases)
        EXPECT_NEAR(PerlinNoise2D(c.x, c.y), c.value, 2e-6f) << c.x << ", " << c.y;
}

TEST(Noise, ZeroAtLatticePoints)
{
    // The steps 3 and 7 share no factor with 256, and running to 300 crosses the wrap.
    for (int x = 0; x <= 300; x += 3)
        for (int y = 0; y <= 300; y += 7)
            ASSERT_EQ(PerlinNoise2D(static_cast<float>(x), static_cast<float>(y)), 0.0f) << x << ", " << y;
}

TEST(Noise, RepeatsEvery256)
{
    // Fractions of 1/64 stay exact after adding 256.
    for (int i = 0; i < 2000; ++i) {
        // Coordinates cover 0 up to 255.984375: i = 500 gives 18500 % 16384 = 2116, so x =
        // 33.0625.
        const float x = static_cast<float>(i * 37 % 16384) / 64.0f;
        const float y = static_cast<float>(i * 91 % 16384) / 64.0f;
        const float n = PerlinNoise2D(x, y);
        ASSERT_EQ(PerlinNoise2D(x + 256.0f, y), n) << x << ", " << y;
        ASSERT_EQ(PerlinNoise2D(x, y + 256.0f), n) << x << ", " << y;
        ASSERT_EQ(PerlinNoise2D(x + 512.0f, y + 768.0f), n) << x << ", " << y;
    }
}

TEST(Noise, NegativeCoordinatesTakeTheTruncatedCell)
{
    // The cell comes from truncation toward zero, the fraction from the floor.
    for (float f : {0.125f, 0.5f, 0.8125f}) {
        for (float y : {0.25f, 17.5f}) {
            EXPECT_EQ(PerlinNoise2D(-f, y), PerlinNoise2D(1.0f - f, y)) << f;
            EXPECT_EQ(PerlinNoise2D(y, -f), PerlinNoise2D(y, 1.0f - f)) << f;
            // With f = 0.125, -1.125 truncates to cell -1, which wraps to 255, and its fraction is
            // 0.875, the same as for 255.875.
            EXPECT_EQ(PerlinNoise2D(-1.0f - f, y), PerlinNoise2D(256.0f - f, y)) << f;
        }
    }
}

TEST(Noise, StaysWithinOneAndSpreads)
{
    float low = 0.0f;
    float high = 0.0f;
    for (int i = 0; i < 128; ++i) {
        for (int j = 0; j < 128; ++j) {
            const float n = PerlinNoise2D(i * 0.137f, j * 0.093f + 0.01f);
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, -0.5f);
    EXPECT_GT(high, 0.5f);
}

TEST(Noise, FractalSumOfOctaves)
{
    for (float x : {0.3f, 5.7f, 123.4f}) {
        for (float y : {0.9f, 44.1f}) {
            EXPECT_EQ(FractalNoise2D(x, y, 0, 0.5f), 0.0f);
            EXPECT_EQ(FractalNoise2D(x, y, 1, 0.5f), PerlinNoise2D(x, y));
            const float three =
                PerlinNoise2D(x, y) + 0.5f * PerlinNoise2D(2 * x, 2 * y) + 0.25f * PerlinNoise2D(4 * x, 4 * y);
            // Summing in another order may round differently, hence the few-ulp tolerance.
            EXPECT_FLOAT_EQ(FractalNoise2D(x, y, 3, 0.5f), three);
            EXPECT_EQ(FractalNoise2D(x, y, 4, 0.0f), PerlinNoise2D(x, y));
        }
    }
}

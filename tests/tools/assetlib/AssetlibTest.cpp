// The generators' shared code: the machine-independent maths against the C
// library, tiling noise that repeats at its period, and quantizing
// that keeps the extremes and dithers the rest.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "Common/Error.hpp"
#include "tools/assetlib/AssetMath.hpp"
#include "tools/assetlib/Image.hpp"
#include "tools/assetlib/Lettering.hpp"
#include "tools/assetlib/NoiseField.hpp"

namespace {

using namespace assetlib;

// The angles are in turns, so 0.25 is a quarter circle with a sine of 1. Negative values and
// 12.345 check that whole turns drop out.
TEST(AssetMath, AgreesWithTheCLibrary)
{
    for (const double x : {-3.7, -1.0, -0.26, -0.125, 0.0, 0.01, 0.25, 0.3333, 0.5, 0.74, 0.9999, 12.345}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(SinTurns(x), std::sin(TWO_PI * x), 1e-12);
        EXPECT_NEAR(CosTurns(x), std::cos(TWO_PI * x), 1e-12);
        // Compared exactly, and with negative fractions in the list: -0.26 must give -1, where
        // cutting off the decimals would give 0.
        EXPECT_EQ(Floor(x), std::floor(x));
    }
    for (const double x : {-40.0, -7.5, -1.0, -0.001, 0.0, 0.5, 1.0, 3.3, 20.0, 60.0}) {
        SCOPED_TRACE(x);
        // The results run from about e^-40 to e^60, so the ratio is checked; no single absolute
        // tolerance would suit both ends.
        EXPECT_NEAR(Exp(x) / std::exp(x), 1.0, 1e-12);
    }
    for (const double x : {1e-6, 0.1, 0.74, 1.0, 1.5, 2.0, 10.0, 44100.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Log(x), std::log(x), 1e-12);
        EXPECT_NEAR(Pow(x, 1.7) / std::pow(x, 1.7), 1.0, 1e-11);
    }
    // Each pair is y, then x, as for atan2: {1, 0} is a quarter turn, 0.25. The list covers the
    // axes, the quadrants and, with {1e-9, -1}, a point just short of the half turn where the sign
    // flips.
    const double points[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-2, 1}, {-1, -3}, {3, -0.5}, {1e-9, -1}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        EXPECT_NEAR(Atan2Turns(p[0], p[1]), std::atan2(p[0], p[1]) / TWO_PI, 1e-12);
    }
}

TEST(NoiseField, RepeatsExactlyAtItsPeriod)
{
    for (const int period : {1, 4, 7}) {
        for (const double x : {0.0, 0.37, 2.5, 5.91}) {
            for (const double y : {0.0, 0.73, 3.2}) {
                SCOPED_TRACE(testing::Message() << period << ": " << x << ", " << y);
                // Equal up to the rounding of the shifted coordinate.
                EXPECT_NEAR(TileNoise(9, x, y, period), TileNoise(9, x + period, y, period), 1e-9);
                EXPECT_NEAR(TileNoise(9, x, y, period), TileNoise(9, x, y - period, period), 1e-9);
                // The fifth argument gives y a period of its own. With a period of 4, x repeats
                // after 4 and y after 8.
                EXPECT_NEAR(TileNoise(9, x, y, period, 2 * period), TileNoise(9, x + period, y + 2 * period, period, 2 * period),
                            1e-9);
                EXPECT_NEAR(TileFbm(9, x, y, period, 4, 0.5), TileFbm(9, x - period, y + period, period, 4, 0.5), 1e-9);
                EXPECT_NEAR(TileCells(9, x, y, period).F1, TileCells(9, x + period, y, period).F1, 1e-9);
                // The id names a cell and must match exactly, while the distance above is allowed
                // the rounding of the shift.
                EXPECT_EQ(TileCells(9, x, y, period).Id, TileCells(9, x + period, y + period, period).Id);
            }
        }
    }
    // The seed changes the field; the values stay in range.
    double differ = 0.0;
    for (int i = 0; i < 200; ++i) {
        const double a = TileNoise(1, i * 0.173, i * 0.071, 8), b = TileNoise(2, i * 0.173, i * 0.071, 8);
        EXPECT_LE(std::fabs(a), 1.0001);
        differ += std::fabs(a - b);
    }
    // Over 200 samples this asks for a mean difference above 0.05 between the two seeds.
    EXPECT_GT(differ, 10.0);
}

TEST(Image, QuantizeKeepsTheExtremesAndDithersBetween)
{
    Image image(64, 64, {0.5, 0.0, 1.0, 1.0});
    // Red and green lie outside 0 to 1 on purpose: -0.3 must end as 0 and 1.7 as 255 instead of
    // wrapping round.
    image.At(0, 0) = {-0.3, 1.7, 0.25, 0.0};
    const std::vector<std::uint8_t> dithered = image.Quantize(3);
    EXPECT_EQ(dithered[0], 0);
    EXPECT_EQ(dithered[1], 255);
    EXPECT_EQ(dithered[3], 0);
    double sum = 0.0;
    bool varies = false;
    // Starts at byte 4 to skip the odd first pixel; the others all hold the fill colour.
    for (std::size_t i = 4; i < dithered.size(); i += 4) {
        EXPECT_EQ(dithered[i + 1], 0);
        EXPECT_EQ(dithered[i + 2], 255);
        EXPECT_EQ(dithered[i + 3], 255);
        sum += dithered[i];
        varies = varies || dithered[i] != dithered[4];
    }
    EXPECT_TRUE(varies);
    // 0.5 * 255 = 127.5 lies between two byte values. Single pixels may differ, but their mean
    // over the other 4095 must keep the half step.
    EXPECT_NEAR(sum / (64 * 64 - 1), 127.5, 0.5);
    // The same argument must give the same bytes again, so dithering may not depend on any
    // changing state.
    EXPECT_EQ(image.Quantize(3), dithered);
    const std::vector<std::uint8_t> plain = image.Quantize(3, false);
    // Without dithering 127.5 rounds up to 128, at the first plain pixel and at the last alike.
    EXPECT_EQ(plain[4], 128);
    EXPECT_EQ(plain[plain.size() - 4], 128);
}

TEST(Lettering, DrawsTheTextWhereItWasMeasured)
{
    const Lettering font("DejaVuSans-Bold.ttf");
    const double width = font.Measure("Tidewick 2", 40);
    EXPECT_GT(width, 150.0);
    EXPECT_LT(width, 300.0);
    EXPECT_GT(font.Measure("Tidewick 22", 40), width);
    Image image(320, 64);
    font.Draw(image, "Tidewick 2", 40, 10, 48, {1, 1, 1, 1});
    // The limits start inside out, so a blank picture leaves left at 320 and fails the checks
    // below.
    int left = 320, right = -1, top = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 320; ++x)
            if (image.At(x, y).A > 0.5)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 14);
    // The ink need not fill the measured width exactly, hence the slack of 6 pixels at the right
    // and 4 at the left.
    EXPECT_NEAR(right, 10 + width, 6.0);
    EXPECT_GT(top, 10);
    EXPECT_THROW(Lettering("NoSuchFace.ttf"), common::Error);
}

} // namespace

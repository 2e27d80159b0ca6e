/*
 * Checks the scalar helpers, vector arithmetic, angle-to-direction conversion and plane distances
 * against values worked out by hand. Results that floats hold exactly are compared with EXPECT_EQ;
 * those that pass through roots or trigonometry get a tolerance, mostly through ExpectNear.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Common/MathVector.hpp"
#include "MathExpect.hpp"

using namespace common;

TEST(MathVector, NearlyEqualIsRelative)
{
    struct CASE {
        float a, b;
        bool equal;
    };
    // The allowed difference scales with the values: 0.1 passes at 1000, yet 1e-9 fails against 0,
    // where there is no size to scale by.
    const CASE cases[] = {
        {1000.0f, 1000.1f, true}, {0.0f, 1e-9f, false},   {0.0f, 0.0f, true},     {1.0f, 1.00009f, true},
        {1.0f, 1.0003f, false},   {-1.0f, 1.0f, false},   {-5.0f, -5.0004f, true}, {1e-20f, 1.00001e-20f, true},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(NearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(NearlyEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(MathVector, CeilRoundsUp)
{
    EXPECT_EQ(Ceil(1.2f), 2.0f);
    EXPECT_EQ(Ceil(-1.2f), -1.0f);
    EXPECT_EQ(Ceil(3.0f), 3.0f);
    // Ceil may return -0.0f here, which compares equal to 0.0f.
    EXPECT_EQ(Ceil(-0.5f), 0.0f);
}

TEST(MathVector, ParseFloatAcceptsOnlyNumbers)
{
    float value = 7.0f;
    EXPECT_TRUE(ParseFloat(L"1.5", value));
    EXPECT_EQ(value, 1.5f);
    // Leading space and exponents are accepted; the list below shows that trailing space is not.
    EXPECT_TRUE(ParseFloat(L" -2e1", value));
    EXPECT_EQ(value, -20.0f);
    for (const wchar_t* bad : {L"", L"abc", L"1 ", L"1,5"}) {
        // Reset for each text, so the check below proves that a refusal writes nothing.
        value = 7.0f;
        EXPECT_FALSE(ParseFloat(bad, value)) << bad;
        EXPECT_EQ(value, 7.0f) << bad;
    }
}

TEST(MathVector, LerpNormalizeCross)
{
    const VEC3 a = {1, 2, 3};
    const VEC3 b = {3, 6, -3};
    EXPECT_EQ(Lerp(a, b, 0.0f), a);
    EXPECT_EQ(Lerp(a, b, 1.0f), b);
    EXPECT_EQ(Lerp(a, b, 0.5f), (VEC3{2, 4, 0}));
    // t is not clamped: 2 goes as far again beyond b, as in 1 + 2 * (3 - 1) = 5 for x.
    EXPECT_EQ(Lerp(a, b, 2.0f), (VEC3{5, 10, -9}));

    ExpectNear(Normalize({3, 4, 0}), {0.6f, 0.8f, 0.0f});
    EXPECT_FLOAT_EQ(Length(Normalize({-2, 7, 5})), 1.0f);

    EXPECT_EQ(Cross({1, 0, 0}, {0, 1, 0}), (VEC3{0, 0, 1}));
    EXPECT_EQ(Cross({0, 1, 0}, {1, 0, 0}), (VEC3{0, 0, -1}));
    EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(MathVector, DirectionFromAngles)
{
    const float half = std::numbers::pi_v<float> / 2;
    ExpectNear(DirectionFromAngles(0, 0, 2), {2, 0, 0});
    // The first angle turns +X towards -Z, the second lifts it towards +Y, and the third argument
    // is the length.
    ExpectNear(DirectionFromAngles(half, 0, 1), {0, 0, -1});
    ExpectNear(DirectionFromAngles(0, half, 3), {0, 3, 0});
    // The camera's use: (yaw - pi/2, -pitch) gives (sin yaw cos pitch, -sin pitch, cos yaw cos pitch).
    for (float yaw : {0.0f, 0.3f, 2.0f, -1.0f}) {
        for (float pitch : {0.0f, 0.4f, -1.2f}) {
            const VEC3 d = DirectionFromAngles(yaw - half, -pitch, 1);
            ExpectNear(d, {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)});
        }
    }
}

TEST(MathVector, PlanesGiveDistancesOnceNormalised)
{
    const PLANE p = {0, 2, 0, -4};  // y = 2, normal of length 2
    // 2 * 3 - 4 = 2 is twice the true distance, because the normal has length 2. Normalising
    // divides the constant term too, giving 3 - 2 = 1.
    EXPECT_EQ(PlaneDotCoord(p, {1, 3, 5}), 2.0f);
    const PLANE n = NormalizePlane(p);
    EXPECT_EQ(n, (PLANE{0, 1, 0, -2}));
    EXPECT_EQ(PlaneDotCoord(n, {1, 3, 5}), 1.0f);
    // Points on the side away from the normal get a negative distance.
    EXPECT_EQ(PlaneDotCoord(n, {0, -1, 0}), -3.0f);
}

#include <numbers>

#include <gtest/gtest.h>

#include "Common/Frustum.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/MathVector.hpp"

using namespace common;

namespace {

// A camera at the origin looking along +Z with a 90 degree square view from 1 to 100:
// inside means |x| < z, |y| < z and 1 < z < 100.
class FrustumTest : public testing::Test {
protected:
    FrustumTest()
    {
        const MATRIX view = MatrixLookToLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
        const MATRIX proj = MatrixPerspectiveFovLH(std::numbers::pi_v<float> / 2, 1.0f, 1.0f, 100.0f);
        raw = FrustumFromMatrix(view * proj);
        normalised = raw;
        for (PLANE& p : normalised.planes)
            p = NormalizePlane(p);
    }

    FRUSTUM raw;
    FRUSTUM normalised;
};

} // namespace

TEST_F(FrustumTest, PlanesFaceInwardsInTheirOrder)
{
    for (const PLANE& p : raw.planes)
        EXPECT_GT(PlaneDotCoord(p, {0, 0, 50}), 0.0f);
    struct CASE {
        VEC3 point;
        int outside;
    };
    const CASE cases[] = {
        {{-60, 0, 50}, FRUSTUM_LEFT}, {{60, 0, 50}, FRUSTUM_RIGHT}, {{0, 60, 50}, FRUSTUM_TOP},
        {{0, -60, 50}, FRUSTUM_BOTTOM}, {{0, 0, 0.5f}, FRUSTUM_NEAR}, {{0, 0, 200}, FRUSTUM_FAR},
    };
    for (const CASE& c : cases) {
        for (int i = 0; i < 6; ++i) {
            const float v = PlaneDotCoord(raw.planes[i], c.point);
            if (i == c.outside)
                EXPECT_LT(v, 0.0f) << "plane " << i << " for case " << c.outside;
            else
                EXPECT_GT(v, 0.0f) << "plane " << i << " for case " << c.outside;
        }
    }
}

TEST_F(FrustumTest, NormalisedPlanesGiveDistances)
{
    EXPECT_NEAR(PlaneDotCoord(normalised.planes[FRUSTUM_NEAR], {0, 0, 3}), 2.0f, 1e-5f);
    EXPECT_NEAR(PlaneDotCoord(normalised.planes[FRUSTUM_FAR], {5, 5, 90}), 10.0f, 2e-3f);
    // The side planes lie at 45 degrees: a point at x = z + 1 is sqrt(0.5) outside.
    EXPECT_NEAR(PlaneDotCoord(normalised.planes[FRUSTUM_RIGHT], {11, 0, 10}), -0.70710678f, 1e-5f);
}

TEST_F(FrustumTest, Spheres)
{
    EXPECT_TRUE(SphereInFrustum({0, 0, 50}, 1, normalised));
    // The centre at distance exactly -radius from the near plane: touching counts as outside.
    EXPECT_FALSE(SphereInFrustum({0, 0, 0}, 1, normalised));
    EXPECT_TRUE(SphereInFrustum({0, 0, 0}, 1.001f, normalised));
    EXPECT_FALSE(SphereInFrustum({0, 0, 200}, 50, normalised));
    EXPECT_TRUE(SphereInFrustum({0, 0, 120}, 25, normalised));
    EXPECT_FALSE(SphereInFrustum({30, 0, 10}, 5, normalised));
    EXPECT_TRUE(SphereInFrustum({30, 0, 10}, 15, normalised));
}

TEST_F(FrustumTest, Boxes)
{
    struct CASE {
        AABB box;
        bool visible;
    };
    const CASE cases[] = {
        {{{-1, -1, 10}, {1, 1, 12}}, true},       // inside
        {{{-500, -500, 0}, {500, 500, 500}}, true}, // around the whole frustum
        {{{5, -1, 10}, {20, 1, 12}}, true},       // across the right plane
        {{{25, -1, 10}, {30, 1, 12}}, false},     // beyond the right plane
        {{{-1, -1, -10}, {1, 1, 0.5f}}, false},   // behind the camera
        {{{-1, -1, 150}, {1, 1, 160}}, false},    // beyond the far plane
        {{{-1, 20, 10}, {1, 30, 12}}, false},     // above
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(BoxInFrustum(c.box, raw), c.visible) << c.box.min.x << " " << c.box.min.z;
        EXPECT_EQ(BoxInFrustum(c.box, normalised), c.visible) << c.box.min.x << " " << c.box.min.z;
    }
}

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/MathVector.hpp"
#include "MathExpect.hpp"

using namespace common;

namespace {

const float kHalfPi = std::numbers::pi_v<float> / 2;

// A matrix with every entry set, so a wrong index shows.
const MATRIX kGeneral = {{{2, 1, 0, 3}, {1, 3, 2, 0}, {0, 1, 4, 1}, {2, 0, 1, 5}}};

} // namespace

TEST(MathMatrix, BasicMatricesMovePoints)
{
    EXPECT_EQ(TransformPoint({1, 2, 3}, MatrixIdentity()), (VEC3{1, 2, 3}));
    EXPECT_EQ(TransformPoint({1, 2, 3}, MatrixTranslation(10, 20, 30)), (VEC3{11, 22, 33}));
    EXPECT_EQ(TransformPoint({1, 2, 3}, MatrixScaling(2)), (VEC3{2, 4, 6}));
    EXPECT_EQ(MatrixScaling(2).m[3][3], 1.0f);
    // Row vectors in a left-handed frame: a quarter turn about Z takes +X to +Y.
    ExpectNear(TransformPoint({1, 0, 0}, MatrixRotationZ(kHalfPi)), {0, 1, 0});
    ExpectNear(TransformPoint({0, 1, 0}, MatrixRotationZ(kHalfPi)), {-1, 0, 0});
}

TEST(MathMatrix, ProductAppliesTheLeftMatrixFirst)
{
    MATRIX m = MatrixTranslation(1, 0, 0);
    MatrixMultiply(m, MatrixRotationZ(kHalfPi));
    // Moved to (2, 0, 0) first, then turned to (0, 2, 0).
    ExpectNear(TransformPoint({1, 0, 0}, m), {0, 2, 0});
    ExpectNear(TransformPoint({1, 0, 0}, MatrixRotationZ(kHalfPi) * MatrixTranslation(1, 0, 0)), {1, 1, 0});

    MATRIX self = kGeneral;
    MatrixMultiply(self, self);
    EXPECT_EQ(self, kGeneral * kGeneral);
    EXPECT_EQ(kGeneral * MatrixIdentity(), kGeneral);
}

TEST(MathMatrix, PerspectiveFovLH)
{
    const MATRIX p = MatrixPerspectiveFovLH(kHalfPi, 2.0f, 1.0f, 11.0f);
    const MATRIX expected = {{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1.1f, 1}, {0, 0, -1.1f, 0}}};
    ExpectNear(p, expected);
    // Depth 0 on the near plane, 1 on the far plane; the frustum's edges at +-1.
    ExpectNear(TransformCoord({0, 0, 1}, p), {0, 0, 0});
    ExpectNear(TransformCoord({0, 0, 11}, p), {0, 0, 1});
    ExpectNear(TransformCoord({10, 5, 5}, p), {1, 1, 0.88f});
    EXPECT_NEAR(TransformVec4({10, 5, 5}, p).w, 5.0f, 1e-6f);
}

TEST(MathMatrix, LookToLH)
{
    // Looking along +Z from (1, 2, 3): only the translation remains.
    ExpectNear(MatrixLookToLH({1, 2, 3}, {0, 0, 5}, {0, 1, 0}), MatrixTranslation(-1, -2, -3));
    // Looking along +X, up +Y: ahead is +Z in view space and world +Z lies to the left.
    const MATRIX v = MatrixLookToLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ExpectNear(TransformPoint({5, 0, 0}, v), {0, 0, 5});
    ExpectNear(TransformPoint({0, 0, 1}, v), {-1, 0, 0});
    ExpectNear(TransformPoint({0, 1, 0}, v), {0, 1, 0});

    // An up vector that is not perpendicular still gives an orthonormal view.
    const VEC3 eye = {4, -2, 7};
    const VEC3 dir = {1, -1, 2};
    const MATRIX w = MatrixLookToLH(eye, dir, {0.3f, 1, 0.5f});
    ExpectNear(TransformPoint(eye, w), {0, 0, 0});
    ExpectNear(TransformPoint(eye + dir, w), {0, 0, Length(dir)});
    for (int i = 0; i < 3; ++i) {
        const VEC3 column_i = {w.m[0][i], w.m[1][i], w.m[2][i]};
        EXPECT_NEAR(Length(column_i), 1.0f, 1e-6f);
        for (int j = i + 1; j < 3; ++j)
            EXPECT_NEAR(Dot(column_i, {w.m[0][j], w.m[1][j], w.m[2][j]}), 0.0f, 1e-6f);
    }
}

TEST(MathMatrix, Determinant)
{
    const MATRIX swapped = {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const MATRIX diagonal = {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}}};
    EXPECT_EQ(MatrixDeterminant(MatrixIdentity()), 1.0f);
    EXPECT_EQ(MatrixDeterminant(MatrixScaling(2)), 8.0f);
    EXPECT_EQ(MatrixDeterminant(MatrixTranslation(4, 5, 6)), 1.0f);
    EXPECT_EQ(MatrixDeterminant(swapped), -1.0f);
    EXPECT_EQ(MatrixDeterminant(diagonal), 120.0f);
    EXPECT_EQ(MatrixDeterminant(kGeneral), 8.0f);
}

TEST(MathMatrix, InverseUndoesTheMatrix)
{
    MATRIX composite = MatrixFromQuaternion(QuaternionYawPitchRoll(0.3f, -0.7f, 1.1f));
    MatrixMultiply(composite, MatrixScaling(2.5f));
    MatrixMultiply(composite, MatrixTranslation(3, -4, 5));
    MatrixMultiply(composite, MatrixPerspectiveFovLH(1.0f, 1.5f, 0.5f, 100.0f));
    for (const MATRIX& m : {kGeneral, composite, MatrixTranslation(1, 2, 3)}) {
        MATRIX inverse;
        ASSERT_TRUE(MatrixInverse(inverse, m));
        ExpectNear(m * inverse, MatrixIdentity(), 1e-5f);
        ExpectNear(inverse * m, MatrixIdentity(), 1e-5f);
    }
    MATRIX inverse;
    ASSERT_TRUE(MatrixInverse(inverse, kGeneral));
    // The adjugate of kGeneral divided by its determinant 8, worked out by hand.
    const MATRIX expected = {{{5.875f, -2.75f, 2.375f, -4.0f},
                              {-2.875f, 1.75f, -1.375f, 2.0f},
                              {1.375f, -0.75f, 0.875f, -1.0f},
                              {-2.625f, 1.25f, -1.125f, 2.0f}}};
    ExpectNear(inverse, expected);
}

TEST(MathMatrix, SingularInverseLeavesTheOutputAlone)
{
    const MATRIX twoEqualRows = {{{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
    for (const MATRIX& m : {MatrixScaling(0), twoEqualRows}) {
        MATRIX out = kGeneral;
        EXPECT_FALSE(MatrixInverse(out, m));
        EXPECT_EQ(out, kGeneral);
    }
}

TEST(MathMatrix, TransformPointIgnoresWAndTransformCoordDividesByIt)
{
    MATRIX m = MatrixIdentity();
    m.m[3][3] = 2;
    EXPECT_EQ(TransformVec4({1, 2, 3}, m), (VEC4{1, 2, 3, 2}));
    EXPECT_EQ(TransformPoint({1, 2, 3}, m), (VEC3{1, 2, 3}));
    EXPECT_EQ(TransformCoord({1, 2, 3}, m), (VEC3{0.5f, 1, 1.5f}));
    EXPECT_EQ(TransformVec4({1, 2, 3}, kGeneral), (VEC4{6, 10, 17, 11}));
}

TEST(MathMatrix, FromQuaternion)
{
    EXPECT_EQ(MatrixFromQuaternion({0, 0, 0, 1}), MatrixIdentity());
    // A quarter yaw turns +Z into +X in the left-handed frame, and +X into -Z.
    const MATRIX yaw = MatrixFromQuaternion(QuaternionRotationY(kHalfPi));
    ExpectNear(TransformPoint({0, 0, 1}, yaw), {1, 0, 0});
    ExpectNear(TransformPoint({1, 0, 0}, yaw), {0, 0, -1});
    // A half turn about X: (1, 0, 0, 0).
    const MATRIX flip = {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    EXPECT_EQ(MatrixFromQuaternion({1, 0, 0, 0}), flip);
}

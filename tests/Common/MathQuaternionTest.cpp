#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "MathExpect.hpp"

using namespace common;

namespace {

const float kHalfPi = std::numbers::pi_v<float> / 2;

// The D3DX axis rotations for row vectors, written out from their definitions.
MATRIX RotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

MATRIX RotationY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

QUATERNION Negated(const QUATERNION& q)
{
    return {-q.x, -q.y, -q.z, -q.w};
}

} // namespace

TEST(MathQuaternion, YawPitchRollTurnsTheAxes)
{
    struct CASE {
        float yaw, pitch, roll;
        VEC3 from, to;
    };
    const CASE cases[] = {
        {kHalfPi, 0, 0, {0, 0, 1}, {1, 0, 0}},        // yaw: +Z to +X
        {0, kHalfPi, 0, {0, 1, 0}, {0, 0, 1}},        // pitch: +Y to +Z
        {0, 0, kHalfPi, {1, 0, 0}, {0, 1, 0}},        // roll: +X to +Y
        {kHalfPi, kHalfPi, 0, {0, 1, 0}, {1, 0, 0}},  // pitch first (+Y to +Z), then yaw (+Z to +X)
        {kHalfPi, 0, kHalfPi, {1, 0, 0}, {0, 1, 0}},  // roll first (+X to +Y), yaw keeps +Y
        {0, kHalfPi, kHalfPi, {1, 0, 0}, {0, 0, 1}},  // roll (+X to +Y), then pitch (+Y to +Z)
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        ExpectNear(TransformPoint(c.from, MatrixFromQuaternion(QuaternionYawPitchRoll(c.yaw, c.pitch, c.roll))),
                   c.to);
    }
}

TEST(MathQuaternion, YawPitchRollIsRollThenPitchThenYaw)
{
    for (float yaw : {0.0f, 0.4f, -2.5f})
        for (float pitch : {0.0f, 1.2f, -0.3f})
            for (float roll : {0.0f, 0.7f, 3.0f}) {
                SCOPED_TRACE(testing::Message() << yaw << " " << pitch << " " << roll);
                const QUATERNION q = QuaternionYawPitchRoll(yaw, pitch, roll);
                EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
                ExpectNear(MatrixFromQuaternion(q), MatrixRotationZ(roll) * RotationX(pitch) * RotationY(yaw));
            }
}

TEST(MathQuaternion, RotationYIsAYawAlone)
{
    for (float a : {0.0f, 0.5f, kHalfPi, -2.0f}) {
        ExpectNear(QuaternionRotationY(a), QuaternionYawPitchRoll(a, 0, 0));
        ExpectNear(MatrixFromQuaternion(QuaternionRotationY(a)), RotationY(a));
    }
    EXPECT_EQ(QuaternionRotationY(0), (QUATERNION{0, 0, 0, 1}));
}

TEST(MathQuaternion, SlerpFollowsTheShorterArc)
{
    const QUATERNION identity = {0, 0, 0, 1};
    const QUATERNION quarter = QuaternionRotationY(kHalfPi);
    ExpectNear(QuaternionSlerp(identity, quarter, 0.0f), identity);
    ExpectNear(QuaternionSlerp(identity, quarter, 1.0f), quarter);
    ExpectNear(QuaternionSlerp(identity, quarter, 0.5f), QuaternionRotationY(kHalfPi / 2));
    ExpectNear(QuaternionSlerp(identity, quarter, 0.25f), QuaternionRotationY(kHalfPi / 4));
    // -quarter is the same rotation; the blend goes the short way and stays on q1's side.
    ExpectNear(QuaternionSlerp(identity, Negated(quarter), 0.5f), QuaternionRotationY(kHalfPi / 2));
    ExpectNear(QuaternionSlerp(identity, Negated(quarter), 1.0f), quarter);
}

TEST(MathQuaternion, SlerpOfOneRotationGivesItBack)
{
    const QUATERNION q = QuaternionYawPitchRoll(0.3f, -1.0f, 2.0f);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(t);
        ExpectNear(QuaternionSlerp(q, q, t), q, 1e-6f);
        ExpectNear(QuaternionSlerp(q, Negated(q), t), q, 1e-6f);
    }
}

TEST(MathQuaternion, SlerpOfNearlyEqualRotationsIsALinearBlend)
{
    // cos(0.005) is above 0.9999: the plain weights 1 - t and t, not renormalised.
    const QUATERNION q1 = QuaternionRotationY(0.0f);
    const QUATERNION q2 = QuaternionRotationY(0.01f);
    const QUATERNION r = QuaternionSlerp(q1, q2, 0.5f);
    EXPECT_EQ(r, (QUATERNION{0.5f * q1.x + 0.5f * q2.x, 0.5f * q1.y + 0.5f * q2.y, 0.5f * q1.z + 0.5f * q2.z,
                             0.5f * q1.w + 0.5f * q2.w}));
    EXPECT_LT(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f);
}

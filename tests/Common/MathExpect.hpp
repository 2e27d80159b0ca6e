// Tolerant comparisons of the math records for the math tests.
#pragma once

#include <gtest/gtest.h>

#include "Common/MathTypes.hpp"

// The tolerance is absolute and applies to each component. EXPECT_NEAR does not stop the test, so
// one call can report several wrong components.
inline void ExpectNear(const common::VEC3& actual, const common::VEC3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares components, not rotations: q and -q turn a vector alike but fail here, so callers must
// settle the sign first.
inline void ExpectNear(const common::QUATERNION& actual, const common::QUATERNION& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const common::MATRIX& actual, const common::MATRIX& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "at [" << i << "][" << j << "]";
}

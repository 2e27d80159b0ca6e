/*
 * Steps SmoothCD, which moves a value and its velocity toward a target in place, so both variables
 * must be carried from one call to the next. The tests cover a zero time step, rest on the target,
 * convergence at coarse and fine steps, and the effect of the smooth time.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Common/Smooth.hpp"

using namespace common;

TEST(Smooth, NoTimeStepChangesNothing)
{
    struct CASE {
        float value, velocity, target;
    };
    const CASE cases[] = {{1.5f, 0.0f, 4.0f}, {-2.0f, 3.0f, 6.0f}, {0.25f, -1.5f, 0.25f}};
    for (const CASE& c : cases) {
        float value = c.value;
        float velocity = c.velocity;
        SmoothCD(value, velocity, c.target, 0.3f, 0.0f);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(velocity, c.velocity);
    }
}

TEST(Smooth, AtRestOnTheTargetNothingMoves)
{
    float value = 7.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 10; ++i)
        SmoothCD(value, velocity, 7.0f, 0.5f, 0.1f);
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Smooth, ConvergesWithoutOvershootAtAnyStep)
{
    // The largest step is four times the smooth time of 0.5.
    for (float dt : {1.0f / 60, 0.1f, 0.5f, 2.0f}) {
        for (float target : {10.0f, -3.0f}) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << " target " << target);
            float value = 0.0f;
            float velocity = 0.0f;
            float distance = std::fabs(target);
            for (float t = 0; t < 10.0f; t += dt) {
                SmoothCD(value, velocity, target, 0.5f, dt);
                const float now = std::fabs(target - value);
                ASSERT_LE(now, distance);
                // The value starts at 0, so the remaining distance keeps the target's sign until
                // it is crossed: target -3 and value -3.1 give 0.1 * -3 = -0.3.
                ASSERT_GE((target - value) * target, 0.0f) << "crossed the target";
                distance = now;
            }
            EXPECT_NEAR(value, target, 1e-3f);
        }
    }
}

TEST(Smooth, ShorterSmoothTimeFollowsFaster)
{
    // Thirty steps cover half a second; each shorter smooth time must get further than the one
    // before.
    float previous = 0.0f;
    for (float smoothTime : {2.0f, 1.0f, 0.5f, 0.1f}) {
        float value = 0.0f;
        float velocity = 0.0f;
        for (int i = 0; i < 30; ++i)
            SmoothCD(value, velocity, 1.0f, smoothTime, 1.0f / 60);
        EXPECT_GT(value, previous) << smoothTime;
        previous = value;
    }
}

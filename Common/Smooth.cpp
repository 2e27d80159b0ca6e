/*
 * Neither function keeps state: the caller holds the velocity of SmoothCD and passes it back on
 * the next step.
 */
#include "Common/Smooth.hpp"

#include <cmath>
#include <numbers>

namespace common {

void SmoothCD(float& value, float& velocity, float target, float smoothTime, float dt)
{
    // The smooth time is a divisor, so it must be above zero.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A close approximation of exp(-x).
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    value = target + (change + temp) * k;
}

float WrapAngle(float angle)
{
    constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
    const float f = angle / TWO_PI;
    float r = f - std::trunc(f);
    if (r < 0.0f)
        r += 1.0f;
    // Adding 1 to a tiny negative such as -1e-9 rounds to exactly 1.0, which must become 0.
    if (r >= 1.0f)
        r -= 1.0f;
    return r * TWO_PI;
}

} // namespace common

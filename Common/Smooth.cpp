#include "Common/Smooth.hpp"

namespace common {

void SmoothCD(float& value, float& velocity, float target, float smoothTime, float dt)
{
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A close approximation of exp(-x).
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    value = target + (change + temp) * k;
}

} // namespace common

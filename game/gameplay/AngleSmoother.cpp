/*
 * Blends an angle over time. SetTarget takes the angle reached so far as the new start, and
 * Evaluate eases from there.
 */
#include "game/gameplay/AngleSmoother.hpp"

#include <cmath>
#include <numbers>

float LerpAngle(float a, float b, float s)
{
    constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
    if (std::fabs(b - a) <= std::numbers::pi_v<float>)
        return a + (b - a) * s;
    // From 6 to 1 the start becomes -0.28, so halfway gives 0.36, across zero.
    if (a > b)
        a -= TWO_PI;
    else
        b -= TWO_PI;
    const float result = a + (b - a) * s;
    return result < 0.0f ? result + TWO_PI : result;
}

void AngleSmoother::SetTarget(float target, float duration, float now)
{
    if (duration <= 0.0f) {
        Current = target;
        Blending = false;
        return;
    }
    // Evaluated while the old blend's fields still stand, so a new target midway causes no jump.
    Current = Evaluate(now);
    Target = target;
    StartTime = now;
    InvDuration = 1.0f / duration;
    Blending = true;
}

float AngleSmoother::Evaluate(float now)
{
    if (!Blending)
        return Current;
    const float t = (now - StartTime) * InvDuration;
    if (t >= 1.0f) {
        Blending = false;
        Current = Target;
        return Target;
    }
    // During a blend Current holds the start angle, not the present one.
    return LerpAngle(Current, Target, t * t * (3.0f - 2.0f * t));
}

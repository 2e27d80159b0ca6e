// A point that follows a moving target point smoothly, each component a
// critically damped spring.
#pragma once

#include "Common/MathTypes.hpp"
#include "Common/Smooth.hpp"

class VectorSmoother {
public:
    // Current and target at the point, standing still.
    void Reset(const common::VEC3& point)
    {
        Current = point;
        Target = point;
        Velocity = {0.0f, 0.0f, 0.0f};
    }

    // Current one step of dt seconds closer to the target.
    void Step(float dt)
    {
        common::SmoothCD(Current.x, Velocity.x, Target.x, SmoothTime, dt);
        common::SmoothCD(Current.y, Velocity.y, Target.y, SmoothTime, dt);
        common::SmoothCD(Current.z, Velocity.z, Target.z, SmoothTime, dt);
    }

    common::VEC3 Current{0.0f, 0.0f, 0.0f};
    common::VEC3 Target{0.0f, 0.0f, 0.0f};
    common::VEC3 Velocity{0.0f, 0.0f, 0.0f};
    // Seconds.
    float SmoothTime = 0.0f;
};

// A point that follows a moving target point smoothly, each component a
// critically damped spring.
#pragma once

#include "Common/MathTypes.hpp"

class VectorSmoother {
public:
    // Current and target at the point, standing still.
    void Reset(const common::VEC3& point)
    {
        Current = point;
        Target = point;
        Velocity = {0.0f, 0.0f, 0.0f};
    }

    common::VEC3 Current{0.0f, 0.0f, 0.0f};
    common::VEC3 Target{0.0f, 0.0f, 0.0f};
    common::VEC3 Velocity{0.0f, 0.0f, 0.0f};
    // Seconds.
    float SmoothTime = 0.0f;
};

// A timed blend of an angle along the shorter way round the circle, eased in
// and out. Angles in radians in [0, 2 pi), times on the game clock.
#pragma once

// From a to b by the fraction s the shorter way round.
float LerpAngle(float a, float b, float s);

class AngleSmoother {
public:
    // A duration of 0 or less jumps to the target.
    void SetTarget(float target, float duration, float now);
    // Ends the blend once its time is over.
    float Evaluate(float now);

    float Current = 0.0f;
    bool Blending = false;
    float Target = 0.0f;
    float StartTime = 0.0f;
    float InvDuration = 0.0f;
};

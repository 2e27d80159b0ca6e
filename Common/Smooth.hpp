// Smoothing of a value that follows a moving target.
#pragma once

namespace common {

// One step of a critically damped spring: value moves toward target without
// overshooting, velocity carries over between steps. A smaller smooth time
// follows faster.
void SmoothCD(float& value, float& velocity, float target, float smoothTime, float dt);

// The angle brought into [0, 2pi).
float WrapAngle(float angle);

} // namespace common

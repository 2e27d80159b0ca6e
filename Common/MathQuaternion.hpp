// Rotations as quaternions (x, y, z vector part, w scalar part).
#pragma once

#include "Common/MathTypes.hpp"

namespace common {

// The D3DX yaw-pitch-roll rotation: roll about Z first, then pitch about X, then
// yaw about Y (the matrix Rz * Rx * Ry for row vectors).
QUATERNION QuaternionYawPitchRoll(float yaw, float pitch, float roll);
// (0, sin(a/2), 0, cos(a/2)).
QUATERNION QuaternionRotationY(float angle);
// Spherical interpolation along the shorter arc; nearly equal rotations are blended
// linearly and not renormalised.
QUATERNION QuaternionSlerp(const QUATERNION& q1, const QUATERNION& q2, float t);

} // namespace common

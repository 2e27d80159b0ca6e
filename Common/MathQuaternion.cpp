/*
 * Builds rotation quaternions from half angles in radians and interpolates between two.
 * QuaternionSlerp expects unit inputs, since it takes their dot product as a cosine.
 */
#include "Common/MathQuaternion.hpp"

#include <cmath>

namespace common {

QUATERNION QuaternionYawPitchRoll(float yaw, float pitch, float roll)
{
    const float sy = std::sin(yaw / 2), cy = std::cos(yaw / 2);
    const float sp = std::sin(pitch / 2), cp = std::cos(pitch / 2);
    const float sr = std::sin(roll / 2), cr = std::cos(roll / 2);
    return {cy * sp * cr + sy * cp * sr,
            sy * cp * cr - cy * sp * sr,
            cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

QUATERNION QuaternionRotationY(float angle)
{
    return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)};
}

QUATERNION QuaternionSlerp(const QUATERNION& q1, const QUATERNION& q2, float t)
{
    float cosAngle = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative cosine means the longer arc; negating the
    // second weight takes the shorter.
    if (cosAngle < 0.0f) {
        cosAngle = -cosAngle;
        sign = -1.0f;
    }
    float w1 = 1.0f - t;
    float w2 = t;
    // Closer than this, sinAngle nears 0 and the divisions lose meaning, so the linear weights
    // stay.
    if (cosAngle <= 0.9999f) {
        const float sinAngle = std::sqrt(1.0f - cosAngle * cosAngle);
        const float angle = std::atan2(sinAngle, cosAngle);
        w1 = std::sin((1.0f - t) * angle) / sinAngle;
        w2 = std::sin(t * angle) / sinAngle;
    }
    w2 *= sign;
    return {w1 * q1.x + w2 * q2.x, w1 * q1.y + w2 * q2.y, w1 * q1.z + w2 * q2.z, w1 * q1.w + w2 * q2.w};
}

} // namespace common

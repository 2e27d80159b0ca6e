// Scalars, 3D vectors and planes. Floor and Sqrt live with the text functions
// (Common/Strings.hpp), which use them too.
#pragma once

#include <string>

#include "Common/MathTypes.hpp"
#include "Common/Strings.hpp"

namespace common {

// Ceiling of a float, computed in double.
float Ceil(float x);
// True when abs(a - b) <= (abs(a) + abs(b)) * 0.0001: two zeros are equal, and no
// non-zero value equals zero.
bool NearlyEqual(float a, float b);
// Text to float through ParseDouble; false on bad text (out untouched).
bool ParseFloat(const std::wstring& text, float& out);

inline VEC3 operator+(const VEC3& a, const VEC3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline VEC3 operator-(const VEC3& a, const VEC3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline VEC3 operator-(const VEC3& v) { return {-v.x, -v.y, -v.z}; }
inline VEC3 operator*(const VEC3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline VEC3 operator*(float s, const VEC3& v) { return v * s; }

inline float Dot(const VEC3& a, const VEC3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline VEC3 Cross(const VEC3& a, const VEC3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const VEC3& v);

// a + (b - a) * t.
VEC3 Lerp(const VEC3& a, const VEC3& b, float t);
// v divided by its length; a zero vector gives non-finite components.
VEC3 Normalize(const VEC3& v);
// (cos(yaw) cos(pitch), sin(pitch), -sin(yaw) cos(pitch)) * length.
VEC3 DirectionFromAngles(float yaw, float pitch, float length);

// a*x + b*y + c*z + d: the signed distance times the normal's length.
float PlaneDotCoord(const PLANE& plane, const VEC3& v);
// All four values divided by the length of (a, b, c).
PLANE NormalizePlane(const PLANE& plane);

} // namespace common

/*
 * Holds the scalar, vector and plane helpers that are not inline in the header.
 */
#include "Common/MathVector.hpp"

#include <cmath>

namespace common {

float Ceil(float x)
{
    return static_cast<float>(std::ceil(static_cast<double>(x)));
}

bool NearlyEqual(float a, float b)
{
    // The tolerance grows with the operands: 1000 and 1000.1 differ by 0.1, within about 0.2, so
    // they are equal.
    return std::fabs(a - b) <= (std::fabs(a) + std::fabs(b)) * 0.0001f;
}

bool ParseFloat(const std::wstring& text, float& out)
{
    double value = 0.0;
    if (ParseDouble(text, value) != 0)
        return false;
    out = static_cast<float>(value);
    return true;
}

float Length(const VEC3& v)
{
    return Sqrt(Dot(v, v));
}

VEC3 Lerp(const VEC3& a, const VEC3& b, float t)
{
    return a + (b - a) * t;
}

VEC3 Normalize(const VEC3& v)
{
    const float length = Length(v);
    return {v.x / length, v.y / length, v.z / length};
}

VEC3 DirectionFromAngles(float yaw, float pitch, float length)
{
    const float cosPitch = std::cos(pitch);
    // Zero angles point along +X; a yaw of a quarter turn points along -Z.
    return {std::cos(yaw) * cosPitch * length, std::sin(pitch) * length, -std::sin(yaw) * cosPitch * length};
}

float PlaneDotCoord(const PLANE& plane, const VEC3& v)
{
    return plane.a * v.x + plane.b * v.y + plane.c * v.z + plane.d;
}

PLANE NormalizePlane(const PLANE& plane)
{
    const float length = Length({plane.a, plane.b, plane.c});
    // Dividing d too keeps the same plane: (0, 2, 0, -4) becomes (0, 1, 0, -2), still y = 2.
    return {plane.a / length, plane.b / length, plane.c / length, plane.d / length};
}

} // namespace common

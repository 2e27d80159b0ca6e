// The plain math records shared by the renderer, the resources and the gameplay.
// Direct3D conventions: row-major 4 x 4 matrices, row vectors (p' = p * M, the
// translation in the fourth row) and a left-handed frame. Field orders match the
// D3DX types, so the records can be copied to and from the device and files as is.
#pragma once

#include <cstdint>

namespace common {

struct VEC2 {
    float x, y;
    bool operator==(const VEC2&) const = default;
};

struct VEC3 {
    float x, y, z;
    bool operator==(const VEC3&) const = default;
};

struct VEC4 {
    float x, y, z, w;
    bool operator==(const VEC4&) const = default;
};

// m[row][column]; rows 0-2 hold the transformed axes, row 3 the translation.
struct MATRIX {
    float m[4][4];
    bool operator==(const MATRIX&) const = default;
};

// w is the scalar part.
struct QUATERNION {
    float x, y, z, w;
    bool operator==(const QUATERNION&) const = default;
};

// The plane a*x + b*y + c*z + d = 0 with the normal (a, b, c).
struct PLANE {
    float a, b, c, d;
    bool operator==(const PLANE&) const = default;
};

// Indices into FRUSTUM::planes.
enum FrustumPlane {
    FRUSTUM_LEFT = 0,
    FRUSTUM_RIGHT = 1,
    FRUSTUM_TOP = 2,
    FRUSTUM_BOTTOM = 3,
    FRUSTUM_NEAR = 4,
    FRUSTUM_FAR = 5,
};

struct FRUSTUM {
    PLANE planes[6];
    bool operator==(const FRUSTUM&) const = default;
};

struct AABB {
    VEC3 min, max;
    bool operator==(const AABB&) const = default;
};

// Components nominally in [0, 1].
struct COLORF {
    float r, g, b, a;
    bool operator==(const COLORF&) const = default;
};

struct RECTF {
    float left, top, right, bottom;
    bool operator==(const RECTF&) const = default;
};

} // namespace common

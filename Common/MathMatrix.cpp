/*
 * Builds, multiplies and inverts 4 x 4 matrices and applies them to points. Vectors are rows, so
 * the left factor of a product acts first and row 3 carries the translation. MatrixDeterminant and
 * MatrixInverse both start from ComputeMinors, and the two point transforms both go through
 * TransformVec4, differing only in what they do with w.
 */
#include "Common/MathMatrix.hpp"

#include <cmath>

#include "Common/MathVector.hpp"

namespace common {

MATRIX MatrixIdentity()
{
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

MATRIX MatrixTranslation(float x, float y, float z)
{
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

MATRIX MatrixScaling(float s)
{
    return {{{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, s, 0}, {0, 0, 0, 1}}};
}

MATRIX MatrixRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The angle is in radians. At a quarter turn c is 0 and s is 1, so the row vector (1, 0, 0)
    // becomes (0, 1, 0).
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

MATRIX MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf)
{
    const float h = 1.0f / std::tan(fovY / 2.0f);
    // Depth becomes (z * q - zn * q) / z, because the 1 in row 2 copies z into w. With zn 1 and zf
    // 5, q is 1.25: z = 1 gives 0, and z = 5 gives (6.25 - 1.25) / 5 = 1. Equal planes divide by
    // zero.
    const float q = zf / (zf - zn);
    return {{{h / aspect, 0, 0, 0}, {0, h, 0, 0}, {0, 0, q, 1}, {0, 0, -zn * q, 0}}};
}

MATRIX MatrixLookToLH(const VEC3& eye, const VEC3& direction, const VEC3& up)
{
    const VEC3 z = Normalize(direction);
    // An up vector parallel to direction makes this cross product zero, and normalising it gives
    // non-finite axes. y needs no normalising, as z and x are already perpendicular unit vectors.
    const VEC3 x = Normalize(Cross(up, z));
    const VEC3 y = Cross(z, x);
    // The axes stand in the columns, which is the transpose and so the inverse of the eye's
    // rotation. The negated dot products in the last row move the eye itself to the origin.
    return {{{x.x, y.x, z.x, 0},
             {x.y, y.y, z.y, 0},
             {x.z, y.z, z.z, 0},
             {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

MATRIX MatrixFromQuaternion(const QUATERNION& q)
{
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // For a turn by a about Z, z is sin(a/2) and w is cos(a/2), so row 0 becomes (cos a, sin a, 0,
    // 0), as in MatrixRotationZ.
    return {{{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy), 0},
             {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx), 0},
             {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy), 0},
             {0, 0, 0, 1}}};
}

MATRIX operator*(const MATRIX& a, const MATRIX& b)
{
    MATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

void MatrixMultiply(MATRIX& inOut, const MATRIX& m)
{
    // The product is complete before it is assigned, so m may be the same object as inOut.
    inOut = inOut * m;
}

namespace {

// The 2 x 2 minors of rows 0-1 and of rows 2-3, shared by the determinant and
// the adjugate (the Laplace expansion along the first two rows).
struct MINORS {
    // In both arrays the indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23.
    float s[6];
    float c[6];
};

MINORS ComputeMinors(const MATRIX& m)
{
    const auto& a = m.m;
    MINORS r;
    r.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    r.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    r.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    r.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    r.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    r.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    r.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    r.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    r.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    r.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    r.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    r.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    return r;
}

float DeterminantOf(const MINORS& n)
{
    // Each s[i] is multiplied by c[5 - i], the minor over the two columns that s[i] leaves out.
    // For the identity only s[0] * c[5] = 1 remains.
    return n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] + n.s[5] * n.c[0];
}

} // namespace

float MatrixDeterminant(const MATRIX& m)
{
    return DeterminantOf(ComputeMinors(m));
}

bool MatrixInverse(MATRIX& out, const MATRIX& m)
{
    const MINORS n = ComputeMinors(m);
    const float det = DeterminantOf(n);
    // Only an exact zero is refused; a tiny determinant passes and yields very large entries.
    if (det == 0.0f)
        return false;
    const auto& a = m.m;
    const float* s = n.s;
    const float* c = n.c;
    const float inv = 1.0f / det;
    MATRIX r;
    // The adjugate is the transposed cofactor matrix, so columns 0 and 1 of the result combine
    // rows 0-1 of m with c, while columns 2 and 3 combine rows 2-3 with s.
    r.m[0][0] = (a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3]) * inv;
    r.m[0][1] = (-a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3]) * inv;
    r.m[0][2] = (a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3]) * inv;
    r.m[0][3] = (-a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]) * inv;
    r.m[1][0] = (-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1]) * inv;
    r.m[1][1] = (a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1]) * inv;
    r.m[1][2] = (-a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1]) * inv;
    r.m[1][3] = (a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]) * inv;
    r.m[2][0] = (a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0]) * inv;
    r.m[2][1] = (-a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0]) * inv;
    r.m[2][2] = (a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0]) * inv;
    r.m[2][3] = (-a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]) * inv;
    r.m[3][0] = (-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0]) * inv;
    r.m[3][1] = (a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0]) * inv;
    r.m[3][2] = (-a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0]) * inv;
    r.m[3][3] = (a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]) * inv;
    // Stored only now because a still refers to m: this lets a caller invert a matrix in place.
    out = r;
    return true;
}

VEC4 TransformVec4(const VEC3& v, const MATRIX& m)
{
    const auto& a = m.m;
    return {v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + a[3][0],
            v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + a[3][1],
            v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + a[3][2],
            v.x * a[0][3] + v.y * a[1][3] + v.z * a[2][3] + a[3][3]};
}

VEC3 TransformPoint(const VEC3& v, const MATRIX& m)
{
    const VEC4 r = TransformVec4(v, m);
    return {r.x, r.y, r.z};
}

VEC3 TransformCoord(const VEC3& v, const MATRIX& m)
{
    const VEC4 r = TransformVec4(v, m);
    // A w of 0 gives non-finite results; under the perspective matrix above that is a point with z
    // = 0.
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

} // namespace common

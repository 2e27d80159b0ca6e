// 4 x 4 matrices in the Direct3D form: row-major, row vectors, left-handed.
#pragma once

#include "Common/MathTypes.hpp"

namespace common {

MATRIX MatrixIdentity();
// Identity with row 3 = (x, y, z, 1).
MATRIX MatrixTranslation(float x, float y, float z);
// Uniform scale s on the first three diagonal entries.
MATRIX MatrixScaling(float s);
// Rotation about Z: rows (c, s, 0, 0), (-s, c, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
MATRIX MatrixRotationZ(float angle);
// The D3DX left-handed perspective: depth 0 at zn, 1 at zf.
MATRIX MatrixPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
// View matrix of an eye looking along direction; up need not be perpendicular.
MATRIX MatrixLookToLH(const VEC3& eye, const VEC3& direction, const VEC3& up);
// Rotation matrix of a unit quaternion.
MATRIX MatrixFromQuaternion(const QUATERNION& q);

// a * b: first a, then b.
MATRIX operator*(const MATRIX& a, const MATRIX& b);
// inOut = inOut * m.
void MatrixMultiply(MATRIX& inOut, const MATRIX& m);
float MatrixDeterminant(const MATRIX& m);
// The adjugate divided by the determinant. False, and out untouched, when the
// determinant is exactly 0.
bool MatrixInverse(MATRIX& out, const MATRIX& m);

// (x, y, z, 1) * m.
VEC4 TransformVec4(const VEC3& v, const MATRIX& m);
// (x, y, z, 1) * m without the division by w: for affine matrices.
VEC3 TransformPoint(const VEC3& v, const MATRIX& m);
// (x, y, z, 1) * m divided by the resulting w: for projections.
VEC3 TransformCoord(const VEC3& v, const MATRIX& m);

} // namespace common

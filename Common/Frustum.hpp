// The six-plane view frustum and its visibility tests.
#pragma once

#include "Common/MathTypes.hpp"

namespace common {

// The planes of a view * projection matrix, in the order of FrustumPlane, with
// their normals pointing inwards (a point inside gives positive values for all
// six). They are not normalised: normalise them before comparing with distances.
FRUSTUM FrustumFromMatrix(const MATRIX& viewProj);
// False when the box lies wholly on the outer side of one plane.
bool BoxInFrustum(const AABB& box, const FRUSTUM& frustum);
// False when the sphere lies wholly on the outer side of one plane; a sphere
// exactly touching a plane from outside counts as outside.
bool SphereInFrustum(const VEC3& centre, float radius, const FRUSTUM& frustum);

} // namespace common

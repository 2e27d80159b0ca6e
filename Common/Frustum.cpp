/*
 * Derives six clipping planes from a combined matrix and tests boxes and spheres against them, one
 * plane at a time. Points are row vectors, so each clip coordinate is the point times one matrix
 * column, and each clip condition becomes a sum or difference of columns. The tests are
 * conservative: a shape outside the frustum but not wholly behind a single plane still passes.
 */
#include "Common/Frustum.hpp"

#include "Common/MathVector.hpp"

namespace common {

namespace {

PLANE Column(const MATRIX& m, int k)
{
    return {m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]};
}

PLANE Add(const PLANE& p, const PLANE& q)
{
    return {p.a + q.a, p.b + q.b, p.c + q.c, p.d + q.d};
}

PLANE Subtract(const PLANE& p, const PLANE& q)
{
    return {p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d};
}

} // namespace

FRUSTUM FrustumFromMatrix(const MATRIX& viewProj)
{
    const PLANE x = Column(viewProj, 0);
    const PLANE y = Column(viewProj, 1);
    const PLANE z = Column(viewProj, 2);
    const PLANE w = Column(viewProj, 3);
    FRUSTUM f;
    f.planes[FRUSTUM_LEFT] = Add(x, w);
    f.planes[FRUSTUM_RIGHT] = Subtract(w, x);
    f.planes[FRUSTUM_TOP] = Subtract(w, y);
    f.planes[FRUSTUM_BOTTOM] = Add(y, w);
    // Clip depth runs from 0 to w, not from -w, so the third column alone is the near plane.
    f.planes[FRUSTUM_NEAR] = z;
    f.planes[FRUSTUM_FAR] = Subtract(w, z);
    return f;
}

bool BoxInFrustum(const AABB& box, const FRUSTUM& frustum)
{
    for (const PLANE& p : frustum.planes) {
        // The corner farthest along the normal; if even this one is behind the plane, the whole
        // box is. A normal of (1, -1, 0) picks max.x, min.y and min.z.
        const VEC3 corner = {p.a > 0 ? box.max.x : box.min.x, p.b > 0 ? box.max.y : box.min.y,
                             p.c > 0 ? box.max.z : box.min.z};
        if (PlaneDotCoord(p, corner) < 0)
            return false;
    }
    return true;
}

bool SphereInFrustum(const VEC3& centre, float radius, const FRUSTUM& frustum)
{
    for (const PLANE& p : frustum.planes) {
        if (PlaneDotCoord(p, centre) <= -radius)
            return false;
    }
    return true;
}

} // namespace common

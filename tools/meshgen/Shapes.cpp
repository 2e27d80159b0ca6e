/*
 * Builds the surfaces that meshes are assembled from, as lists of positions, UVs and triangle
 * indices. Nearly every solid is a function from (u, v) in the unit square to a point, which Grid
 * samples and joins into triangles; closed shapes return identical points at both ends of a seam.
 * The remaining functions take a finished surface and return a moved, flipped, split or doubled
 * one, so they can be chained. Smoothing helpers prepare the input curves, matrix helpers prepare
 * placements, and the noise functions give values for displacement.
 */
#include "tools/meshgen/Shapes.hpp"

#include <algorithm>
#include <cmath>

#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/MathVector.hpp"
#include "Common/Noise.hpp"

namespace meshgen {

using common::VEC2;
using common::VEC3;

namespace {

VEC2 MapUv(const common::RECTF& uv, float u, float v)
{
    return {uv.left + (uv.right - uv.left) * u, uv.top + (uv.bottom - uv.top) * v};
}

// CatmullRom needs these two operators to work on VEC2 as it does on VEC3.
VEC2 operator*(const VEC2& v, float s)
{
    return {v.x * s, v.y * s};
}
VEC2 operator+(const VEC2& a, const VEC2& b)
{
    return {a.x + b.x, a.y + b.y};
}

// The curve runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape its slope. The
// weights sum to 1; at t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625, and the negative ones
// let the curve swing a little beyond its points.
template <typename T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    const float a = -0.5f * t3 + t2 - 0.5f * t;
    const float b = 1.5f * t3 - 2.5f * t2 + 1.0f;
    const float c = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
    const float d = 0.5f * t3 - 0.5f * t2;
    return p0 * a + p1 * b + p2 * c + p3 * d;
}

// For open curves: the end points stand in for their missing neighbours and the given points are
// all kept. Four points with 3 steps give 3 × 3 + 1 = 10. Two points or fewer come back unchanged.
template <typename T>
std::vector<T> Smooth(const std::vector<T>& points, unsigned steps)
{
    if (points.size() < 3 || steps < 2)
        return points;
    std::vector<T> out;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const T& p0 = points[i == 0 ? 0 : i - 1];
        const T& p3 = points[std::min(n - 1, i + 2)];
        for (unsigned s = 0; s < steps; ++s)
            out.push_back(CatmullRom(p0, points[i], points[i + 1], p3, static_cast<float>(s) / steps));
    }
    out.push_back(points.back());
    return out;
}

// Expects a unit vector. The helper axis changes when t is close to vertical, because the cross
// product of nearly parallel vectors is too short to normalize reliably.
VEC3 AnyPerpendicular(const VEC3& t)
{
    const VEC3 axis = std::fabs(t.y) < 0.9f ? VEC3{0, 1, 0} : VEC3{1, 0, 0};
    return common::Normalize(common::Cross(t, axis));
}

} // namespace

// Makes (cols + 1) × (rows + 1) vertices, so a closed shape has its seam column twice, with the
// same position but different UVs. Both counts must be at least 1, as they are divisors. Reversing
// the direction in which the callback walks u or v turns the triangles over.
SURFACE Grid(unsigned cols, unsigned rows, const std::function<VEC3(float, float)>& at, const common::RECTF& uv)
{
    SURFACE s;
    for (unsigned r = 0; r <= rows; ++r)
        for (unsigned c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
            s.Positions.push_back(at(u, v));
            s.Uvs.push_back(MapUv(uv, u, v));
        }
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < cols; ++c) {
            // With 4 columns a row holds 5 vertices, so the cell at r = 1, c = 2 has corners 7, 8,
            // 12 and 13 and yields 7 12 8 and 8 12 13.
            const std::uint32_t a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
            s.Triangles.insert(s.Triangles.end(), {a, d, b, b, d, e});
        }
    return s;
}

// Each profile point is a radius in x and a height in y, turned about the y axis. At least two
// points are needed. A radius of 0 closes the end by drawing the whole ring together.
SURFACE Lathe(const std::vector<VEC2>& profile, unsigned segments, const common::RECTF& uv)
{
    const unsigned rows = static_cast<unsigned>(profile.size()) - 1;
    return Grid(
        segments, rows,
        [&](float u, float v) {
            // Grid passes v as r / rows, so rounding v * rows recovers the exact profile index
            // despite float error.
            const unsigned i = std::min(rows, static_cast<unsigned>(std::lround(v * rows)));
            const float angle = 2.0f * PI * u;
            const VEC2 p = profile[i];
            // Exactly the same point at the seam, so the normals join there.
            const float c = u >= 1.0f ? 1.0f : std::cos(angle), s = u >= 1.0f ? 0.0f : std::sin(angle);
            return VEC3{p.x * c, p.y, p.x * s};
        },
        uv);
}

std::vector<VEC2> SmoothProfile(const std::vector<VEC2>& points, unsigned steps)
{
    return Smooth(points, steps);
}

// For closed outlines: the neighbours wrap around and the first point is not repeated at the end,
// which is what Extrude expects. Five points with 4 steps give 20.
std::vector<VEC2> SmoothOutline(const std::vector<VEC2>& points, unsigned steps)
{
    std::vector<VEC2> out;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        for (unsigned s = 0; s < steps; ++s)
            out.push_back(CatmullRom(points[(i + n - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n],
                                     static_cast<float>(s) / steps));
    return out;
}

std::vector<VEC3> SmoothPath(const std::vector<VEC3>& points, unsigned steps)
{
    return Smooth(points, steps);
}

SURFACE Ellipsoid(const VEC3& radii, unsigned cols, unsigned rows, const std::function<float(const VEC3&)>& radius,
                  const common::RECTF& uv)
{
    return Grid(
        cols, rows,
        [&](float u, float v) {
            const float theta = 2.0f * PI * u, phi = PI * v;
            // In floats sin(PI) is not quite 0, so the poles are set by hand; otherwise each would
            // be a tiny open ring.
            const float sp = v <= 0.0f || v >= 1.0f ? 0.0f : std::sin(phi);
            const float cp = v <= 0.0f ? 1.0f : v >= 1.0f ? -1.0f : std::cos(phi);
            const float ct = u >= 1.0f ? 1.0f : std::cos(theta), st = u >= 1.0f ? 0.0f : std::sin(theta);
            const VEC3 d{sp * ct, cp, sp * st};
            // The optional callback gets the unit direction before the radii are applied and
            // returns a factor, so 1.1 bulges that spot by a tenth.
            const float k = radius ? radius(d) : 1.0f;
            return VEC3{d.x * radii.x * k, d.y * radii.y * k, d.z * radii.z * k};
        },
        uv);
}

// Needs at least two path points, distinct enough for every tangent to have a length, and one
// radius for each.
SURFACE Tube(const std::vector<VEC3>& path, const std::vector<float>& radii, unsigned segments, const common::RECTF& uv)
{
    const std::size_t n = path.size();
    // Frames carried along the path so the tube does not twist.
    std::vector<VEC3> tangents(n), normals(n), binormals(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction between both neighbours, the ends that of their only
        // segment.
        const VEC3 a = path[i == 0 ? 0 : i - 1], b = path[std::min(n - 1, i + 1)];
        tangents[i] = common::Normalize(b - a);
    }
    normals[0] = AnyPerpendicular(tangents[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const VEC3 t = tangents[i];
        // Removes from the previous normal its part along the new tangent. A path turning straight
        // onto that normal would leave nothing to normalize, so sharp bends need more points.
        normals[i] = common::Normalize(normals[i - 1] - t * common::Dot(normals[i - 1], t));
    }
    for (std::size_t i = 0; i < n; ++i)
        binormals[i] = common::Cross(tangents[i], normals[i]);

    // Rings: a rounded cap of the tip and one ring at 45 degrees, the path,
    // another cap. The tubes are thin, so one ring rounds the end enough.
    struct RING {
        VEC3 Centre;
        float Radius;
        std::size_t Frame;
    };
    std::vector<RING> rings;
    const float diagonal = std::sqrt(0.5f);
    // Radius 0 one full radius beyond the end closes the tip. With radius 1 the cap passes through
    // 0 at distance 1, 0.707 at 0.707 and 1 at the path point. Three path points thus give 7
    // rings.
    rings.push_back({path[0] - tangents[0] * radii[0], 0.0f, 0});
    rings.push_back({path[0] - tangents[0] * (radii[0] * diagonal), radii[0] * diagonal, 0});
    for (std::size_t i = 0; i < n; ++i)
        rings.push_back({path[i], radii[i], i});
    rings.push_back({path[n - 1] + tangents[n - 1] * (radii[n - 1] * diagonal), radii[n - 1] * diagonal, n - 1});
    rings.push_back({path[n - 1] + tangents[n - 1] * radii[n - 1], 0.0f, n - 1});

    const unsigned rows = static_cast<unsigned>(rings.size()) - 1;
    return Grid(
        segments, rows,
        [&](float u, float v) {
            const RING& ring = rings[std::min<std::size_t>(rows, static_cast<std::size_t>(std::lround(v * rows)))];
            const float angle = 2.0f * PI * u;
            const float c = u >= 1.0f ? 1.0f : std::cos(angle), s = u >= 1.0f ? 0.0f : std::sin(angle);
            return ring.Centre + normals[ring.Frame] * (c * ring.Radius) + binormals[ring.Frame] * (s * ring.Radius);
        },
        uv);
}

// Front and back are fans around centre, so every outline point should be visible from it. Keep
// bevel at or under half the depth, or the two rims would pass each other.
SURFACE Extrude(const std::vector<VEC2>& outline, const VEC2& centre, float depth, float bevel, const common::RECTF& uv)
{
    const unsigned cols = static_cast<unsigned>(outline.size());
    const float h = depth / 2.0f;
    // Rows from the front centre over the bevelled rim to the back centre.
    const float insets[6] = {1.0f, bevel, 0.0f, 0.0f, bevel, 1.0f};
    // With depth 2 and bevel 0.25 the rows lie at -1, -1, -0.75, 0.75, 1 and 1.
    const float zs[6] = {-h, -h, -h + bevel, h - bevel, h, h};
    return Grid(
        cols, 5,
        [&](float u, float v) {
            const unsigned r = std::min(5u, static_cast<unsigned>(std::lround(v * 5)));
            // The modulo sends the last column back to the first outline point and closes the rim.
            const VEC2 p = outline[static_cast<unsigned>(std::lround(u * cols)) % cols];
            const VEC2 toCentre{centre.x - p.x, centre.y - p.y};
            const float len = std::sqrt(toCentre.x * toCentre.x + toCentre.y * toCentre.y);
            // The end rows go all the way to the centre; the cap at len keeps a bevel from
            // overshooting it where the outline is close.
            const float inset = r == 0 || r == 5 ? len : std::min(len, insets[r]);
            const float k = len > 0.0f ? inset / len : 0.0f;
            return VEC3{p.x + toCentre.x * k, p.y + toCentre.y * k, zs[r]};
        },
        uv);
}

// Both directions close on themselves, so both have an exact seam. With R = 3 and r = 1 the
// surface lies between 2 and 4 from the y axis.
SURFACE Torus(float R, float r, unsigned cols, unsigned rows, const common::RECTF& uv)
{
    return Grid(
        cols, rows,
        [&](float u, float v) {
            const float a = 2.0f * PI * u, b = 2.0f * PI * v;
            const float ca = u >= 1.0f ? 1.0f : std::cos(a), sa = u >= 1.0f ? 0.0f : std::sin(a);
            const float cb = v >= 1.0f ? 1.0f : std::cos(b), sb = v >= 1.0f ? 0.0f : std::sin(b);
            return VEC3{(R + r * cb) * ca, r * sb, (R + r * cb) * sa};
        },
        uv);
}

SURFACE FinYZ(const std::vector<VEC2>& outline, const VEC2& centre, float thickness, const common::RECTF& uv)
{
    // Exchanges x and z, so the outline's x runs along z and the thickness along x. The exchange
    // is a mirroring with determinant -1, which Transformed answers by flipping the triangles.
    common::MATRIX swap = common::MatrixIdentity();
    swap.m[0][0] = 0.0f;
    swap.m[0][2] = 1.0f;
    swap.m[2][2] = 0.0f;
    swap.m[2][0] = 1.0f;
    return Transformed(Extrude(SmoothOutline(outline, 4), centre, thickness, thickness * 0.4f, uv), swap);
}

SURFACE Transformed(SURFACE surface, const common::MATRIX& m)
{
    for (VEC3& p : surface.Positions)
        p = common::TransformPoint(p, m);
    // A mirroring matrix, such as a scale of -1 on one axis, would turn the surface inside out;
    // reversing the triangles keeps its outer side outside.
    if (common::MatrixDeterminant(m) < 0.0f)
        return Flipped(std::move(surface));
    return surface;
}

// Seams stay closed as long as move depends on the position alone. The winding is left as it is,
// even if move mirrors the shape.
SURFACE Displaced(SURFACE surface, const std::function<VEC3(const VEC3&)>& move)
{
    for (VEC3& p : surface.Positions)
        p = move(p);
    return surface;
}

SURFACE Flipped(SURFACE surface)
{
    // Writing the bound as i + 2 avoids an unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 2 < surface.Triangles.size(); i += 3)
        std::swap(surface.Triangles[i + 1], surface.Triangles[i + 2]);
    return surface;
}

// Gives every triangle corner a vertex of its own, so a point used by six triangles appears six
// times and the indices simply count up.
SURFACE Faceted(const SURFACE& surface)
{
    SURFACE out;
    for (std::uint32_t index : surface.Triangles) {
        out.Triangles.push_back(static_cast<std::uint32_t>(out.Positions.size()));
        out.Positions.push_back(surface.Positions[index]);
        out.Uvs.push_back(surface.Uvs[index]);
    }
    return out;
}

SURFACE DoubleSided(SURFACE surface)
{
    const SURFACE back = Flipped(surface);
    // Taken before the insert, so it is the place of the first back vertex: with 25 front
    // vertices, back index 3 becomes 28.
    const std::uint32_t base = static_cast<std::uint32_t>(surface.Positions.size());
    surface.Positions.insert(surface.Positions.end(), back.Positions.begin(), back.Positions.end());
    surface.Uvs.insert(surface.Uvs.end(), back.Uvs.begin(), back.Uvs.end());
    for (std::uint32_t index : back.Triangles)
        surface.Triangles.push_back(index + base);
    return surface;
}

common::MATRIX Placement(const VEC3& scale, const VEC3& ypr, const VEC3& at)
{
    common::MATRIX s = common::MatrixIdentity();
    s.m[0][0] = scale.x;
    s.m[1][1] = scale.y;
    s.m[2][2] = scale.z;
    // Points are row vectors, so the product applies left to right: scale, then turn, then move.
    // Another order would scale or turn the offset as well.
    return s * common::MatrixFromQuaternion(common::QuaternionYawPitchRoll(ypr.x, ypr.y, ypr.z)) *
           common::MatrixTranslation(at.x, at.y, at.z);
}

SURFACE Sphere(float radius, unsigned cols, unsigned rows, const common::RECTF& uv)
{
    return Ellipsoid({radius, radius, radius}, cols, rows, nullptr, uv);
}

SURFACE Cone(float radius, float height, unsigned segments, const common::RECTF& uv)
{
    // From the base centre out to the rim, then up to the tip. The halfway point lies on the
    // straight side and only adds a ring.
    return Lathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius * 0.5f, height * 0.5f}, {0.0f, height}}, segments, uv);
}

// Maps the y axis onto up, which must not be zero. The turn around up is whatever AnyPerpendicular
// yields, so it suits shapes that look alike from all sides.
common::MATRIX Orient(const VEC3& up, float scale, const VEC3& at)
{
    const VEC3 y = common::Normalize(up);
    const VEC3 x = AnyPerpendicular(y);
    const VEC3 z = common::Cross(x, y);
    common::MATRIX m = common::MatrixIdentity();
    const VEC3 rows[3] = {x * scale, y * scale, z * scale};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
    }
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    return m;
}

// A spiral in golden-angle steps. Equal steps in y cover equal areas of the sphere; for 4
// directions y is 0.75, 0.25, -0.25 and -0.75.
std::vector<VEC3> SpreadDirections(unsigned count)
{
    std::vector<VEC3> out;
    const float golden = PI * (3.0f - std::sqrt(5.0f));
    for (unsigned i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = golden * static_cast<float>(i);
        out.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    return out;
}

// Sums 2D noise over the xy, yz and zx planes, so the value varies along every axis. Seeds that
// differ by 64 give the same noise.
float Noise3(const VEC3& p, unsigned seed)
{
    // Offsets keep the coordinates positive and apart per seed.
    const float o = 37.0f + static_cast<float>(seed % 64) * 2.71f;
    const float a = common::PerlinNoise2D(p.x + o, p.y + o * 0.5f);
    const float b = common::PerlinNoise2D(p.y + o * 0.7f, p.z + o);
    const float c = common::PerlinNoise2D(p.z + o * 0.3f, p.x + o * 0.9f);
    return (a + b + c) * 0.75f;
}

// Each octave doubles the frequency and halves the weight. Dividing by the total, 1.75 for three
// octaves, keeps the range of Noise3. At least one octave is needed.
float Fractal3(const VEC3& p, unsigned seed, unsigned octaves)
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f, f = 1.0f;
    for (unsigned o = 0; o < octaves; ++o) {
        sum += Noise3(p * f, seed + o) * weight;
        total += weight;
        weight *= 0.5f;
        f *= 2.0f;
    }
    return sum / total;
}

} // namespace meshgen

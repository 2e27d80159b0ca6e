// Parametric pieces: grids over a function, lathes, ellipsoids, tubes swept
// along paths, extruded outlines and tori, and the operations that move and
// deform them. All are pure functions of their arguments.
#pragma once

#include <functional>
#include <vector>

#include "Common/MathMatrix.hpp"
#include "Common/MathTypes.hpp"
#include "Common/MathVector.hpp"
#include "tools/meshgen/Surface.hpp"

namespace meshgen {

constexpr float PI = 3.14159265358979f;

// (cols + 1) x (rows + 1) vertices at(u, v) for u, v in [0, 1], texture
// coordinates (u, v) mapped into the rectangle uv (left, top, right, bottom).
SURFACE Grid(unsigned cols, unsigned rows, const std::function<common::VEC3(float u, float v)>& at,
             const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// A profile of (radius, height) points turned about the Y axis; u runs around,
// v along the profile. Start and end the profile at radius 0 for a closed shape.
SURFACE Lathe(const std::vector<common::VEC2>& profile, unsigned segments,
              const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// Catmull-Rom points between the given ones, steps per span; the ends are kept.
std::vector<common::VEC2> SmoothProfile(const std::vector<common::VEC2>& points, unsigned steps);
// A closed outline smoothed through its points, steps per span.
std::vector<common::VEC2> SmoothOutline(const std::vector<common::VEC2>& points, unsigned steps);
std::vector<common::VEC3> SmoothPath(const std::vector<common::VEC3>& points, unsigned steps);

// The unit sphere's directions scaled by radii and by radius(direction); u
// around Y, v from the top to the bottom.
SURFACE Ellipsoid(const common::VEC3& radii, unsigned cols, unsigned rows,
                  const std::function<float(const common::VEC3& direction)>& radius = nullptr,
                  const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// A tube of radii[i] around path[i] with rounded ends; u around, v along.
SURFACE Tube(const std::vector<common::VEC3>& path, const std::vector<float>& radii, unsigned segments,
             const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// A closed outline in the XY plane (counter-clockwise around centre, seen from
// -Z, and star-shaped about it) extruded from z = -depth / 2 to depth / 2 with
// a bevel of the given size.
SURFACE Extrude(const std::vector<common::VEC2>& outline, const common::VEC2& centre, float depth, float bevel,
                const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// A ring about the Y axis: major radius R, tube radius r.
SURFACE Torus(float R, float r, unsigned cols, unsigned rows, const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});

// A thin fin in the YZ plane from an outline of (z, y) points.
SURFACE FinYZ(const std::vector<common::VEC2>& outline, const common::VEC2& centre, float thickness,
              const common::RECTF& uv);

SURFACE Transformed(SURFACE surface, const common::MATRIX& m);
SURFACE Displaced(SURFACE surface, const std::function<common::VEC3(const common::VEC3&)>& move);
// The piece seen from both sides: a copy with the opposite winding.
SURFACE DoubleSided(SURFACE surface);
SURFACE Flipped(SURFACE surface);
// Every triangle with vertices of its own, for flat facets.
SURFACE Faceted(const SURFACE& surface);

// Scale by (sx, sy, sz), rotate by yaw (Y), pitch (X) and roll (Z), then move.
common::MATRIX Placement(const common::VEC3& scale, const common::VEC3& yawPitchRoll, const common::VEC3& at);

SURFACE Sphere(float radius, unsigned cols = 16, unsigned rows = 10,
               const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});
// A cone from a base of the radius at y = 0 to its tip at y = height.
SURFACE Cone(float radius, float height, unsigned segments = 8, const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f});
// Places a piece made about +Y so that +Y points along up, scaled, at a point.
common::MATRIX Orient(const common::VEC3& up, float scale, const common::VEC3& at);
// count directions spread evenly over the sphere.
std::vector<common::VEC3> SpreadDirections(unsigned count);

// Smooth noise about -1 to 1 in space: Common's plane noise on three planes.
float Noise3(const common::VEC3& p, unsigned seed);
// Octave sum of Noise3, normalised to about -1 to 1.
float Fractal3(const common::VEC3& p, unsigned seed, unsigned octaves);

} // namespace meshgen

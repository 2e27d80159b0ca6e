// The nine items and the three overlays: unskinned, centred about the origin.
#include <algorithm>
#include <cmath>

#include "tools/meshgen/MeshBuilder.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/Shapes.hpp"

namespace meshgen {

using common::VEC2;
using common::VEC3;

namespace {

// A pure move: unit scale and no turn, so a piece keeps its shape and its own axes.
common::MATRIX At(const VEC3& p)
{
    return Placement({1, 1, 1}, {0, 0, 0}, p);
}

// A straight rod between two points.
SURFACE Rod(const VEC3& from, const VEC3& to, float radius, unsigned segments = 8,
           const common::RECTF& uv = {0.0f, 0.0f, 1.0f, 1.0f})
{
    // Five points at 0, 0.25, 0.5, 0.75 and 1 of the way, both ends included, so Tube gets a path
    // of four equal stretches.
    std::vector<VEC3> path;
    for (int i = 0; i <= 4; ++i)
        path.push_back(common::Lerp(from, to, static_cast<float>(i) / 4.0f));
    // One radius goes with each path point; sizing the list from the path keeps the two in step if
    // the number of points changes.
    return Tube(path, std::vector<float>(path.size(), radius), segments, uv);
}

MESH_DATA MakePoint()
{
    MeshBuilder b;
    // Every free cell of a level holds one, so it is a coarse sphere.
    b.Add(Sphere(0.16f, 14, 9));
    // Finish can be called only on an rvalue and moves the mesh out, so the builder is spent here.
    // The other makers end the same way.
    return std::move(b).Finish("Point");
}

MESH_DATA MakeExtraPoint()
{
    // The profile is given as radius and height, from the table down to the point, and touches the
    // axis at both ends, which closes the gem. Other profiles run upwards; either direction works
    // for a closed piece, because Add turns the triangles round when their signed volume is
    // negative. FACETED alone would not part faces that share a vertex, since their normals are
    // summed by index, hence the call to Faceted first.
    MeshBuilder b;
    // A brilliant-cut gem: table, crown, girdle and pavilion.
    b.Add(Faceted(Lathe({{0.0f, 0.15f}, {0.11f, 0.15f}, {0.2f, 0.07f}, {0.22f, 0.03f}, {0.0f, -0.24f}}, 12)), nullptr,
          true, MeshBuilder::FACETED);
    return std::move(b).Finish("ExtraPoint");
}

MESH_DATA MakeShield()
{
    MeshBuilder b;
    // A heater shield with a raised rim and a boss on both faces.
    const std::vector<VEC2> corners{{-0.26f, 0.3f},  {0.0f, 0.29f},  {0.26f, 0.3f},    {0.25f, 0.05f},
                                    {0.17f, -0.15f}, {0.0f, -0.33f}, {-0.17f, -0.15f}, {-0.25f, 0.05f}};
    b.Add(Displaced(Extrude(SmoothOutline(corners, 6), {0.0f, 0.02f}, 0.05f, 0.02f), [](const VEC3& p) {
        // The bulge is 0.045 at the centre and fades with the squared distance: at x 0.2, y 0 it
        // is 0.045 * (1 - 0.04 / 0.12) = 0.03. Past a distance of about 0.35 the max holds it at
        // zero, so the upper corners are not pulled inwards.
        const float bulge = 0.045f * std::max(0.0f, 1.0f - (p.x * p.x + p.y * p.y) / 0.12f);
        // Each face is pushed away from the middle plane, so the shield thickens on both sides.
        return VEC3{p.x, p.y, p.z + (p.z < 0.0f ? -bulge : bulge)};
    }));
    // The rim and the bosses take the gold of the edge band of the skin.
    const common::RECTF gold{0.0f, 0.45f, 1.0f, 0.55f};
    std::vector<VEC3> rim;
    for (const VEC2& p : SmoothOutline(corners, 6)) {
        const float k = 0.9f;
        // The outline is shrunk to nine tenths about (0, 0.02), the same centre that Extrude is
        // given, so the rim keeps an even inset: an outline point at (-0.26, 0.3) moves to
        // (-0.234, 0.272).
        rim.push_back({p.x * k, 0.02f + (p.y - 0.02f) * k, 0.0f});
    }
    // Tube follows a path from its first point to its last, so the first point is repeated to
    // close the ring.
    rim.push_back(rim.front());
    for (float side : {-1.0f, 1.0f}) {
        // The rim path lies at z 0 and is used twice, moved to z -0.035 and 0.035 for the two
        // faces.
        b.Add(Transformed(Tube(rim, std::vector<float>(rim.size(), 0.02f), 8, gold), At({0, 0, side * 0.035f})));
        b.Add(Transformed(Ellipsoid({0.075f, 0.075f, 0.05f}, 16, 10, nullptr, gold),
                          At({0.0f, 0.03f, side * 0.065f})));
    }
    return std::move(b).Finish("Shield");
}

MESH_DATA MakeAttack()
{
    MeshBuilder b;
    // An anchor: ring, stock, shank, arms and flukes.
    b.Add(Rod({0, 0.3f, 0}, {0, -0.26f, 0}, 0.032f));
    // The torus is made lying flat, so a quarter turn stands it up. Its lowest point on the centre
    // line is 0.37 - 0.065 = 0.305, which meets the shank's top at 0.3.
    b.Add(Transformed(Torus(0.065f, 0.02f, 20, 8), Placement({1, 1, 1}, {0, PI / 2.0f, 0}, {0, 0.37f, 0})));
    b.Add(Rod({-0.17f, 0.22f, 0}, {0.17f, 0.22f, 0}, 0.024f));
    std::vector<VEC3> arc;
    for (int i = 0; i <= 16; ++i) {
        // The angle runs from 1.12 to 1.88 pi, the lower part of the circle, from left to right.
        // At i = 8 it is 1.5 pi, which gives (0, -0.26), the foot of the shank.
        const float a = PI * (1.12f + 0.76f * static_cast<float>(i) / 16.0f);
        arc.push_back({0.26f * std::cos(a), 0.0f + 0.26f * std::sin(a), 0.0f});
    }
    b.Add(Tube(arc, std::vector<float>(arc.size(), 0.03f), 8));
    for (float side : {-1.0f, 1.0f}) {
        const VEC3 tip = side < 0 ? arc.front() : arc.back();
        // The direction is taken from the third point in from each end, so the fluke carries on
        // the way the arm was heading. The left end is the front of the path, so its neighbour is
        // counted forwards and the right one's backwards.
        const VEC3 dir = common::Normalize(tip - (side < 0 ? arc[2] : arc[arc.size() - 3]));
        // The cone is flattened along its own z before Orient turns it; flattening afterwards
        // would skew it. Its foot is set 0.02 behind the tip so that it overlaps the end of the
        // arm.
        b.Add(Transformed(Transformed(Cone(0.07f, 0.12f, 12), Placement({1.0f, 1.0f, 0.35f}, {0, 0, 0}, {0, 0, 0})),
                          Orient(dir, 1.0f, tip - dir * 0.02f)));
    }
    // A ball hides the joint where the shank runs into the arc.
    b.Add(Transformed(Sphere(0.045f, 12, 8), At({0, -0.26f, 0})));
    return std::move(b).Finish("Attack");
}

MESH_DATA MakeSpeed()
{
    MeshBuilder b;
    // A little rocket, leaning forward. The skin holds the body over v 0 to
    // 0.8, then bands for the fins, the metal parts and the window.
    const common::RECTF body{0.0f, 0.0f, 1.0f, 0.8f}, fins{0.0f, 0.8f, 1.0f, 0.87f};
    const common::RECTF metal{0.0f, 0.87f, 1.0f, 0.94f}, glass{0.0f, 0.94f, 1.0f, 1.0f};
    // All parts are built round an upright axis and take this lean last, as the right-hand factor
    // of their product. Changing it here tilts the whole rocket; leaving it off one part would
    // pull that part out of place.
    const common::MATRIX lean = Placement({1, 1, 1}, {0, 0, -0.35f}, {0, 0.02f, 0});
    b.Add(Transformed(Lathe(SmoothProfile({{0.0f, -0.2f},
                                           {0.07f, -0.2f},
                                           {0.095f, -0.12f},
                                           {0.1f, 0.0f},
                                           {0.09f, 0.12f},
                                           {0.055f, 0.23f},
                                           {0.0f, 0.31f}},
                                          3),
                            20, body),
                      lean));
    // The nozzle profile widens to its lower lip and then turns back up to the axis at -0.25,
    // which leaves a hollow in the underside while the piece stays closed.
    b.Add(Transformed(Lathe({{0.0f, -0.19f}, {0.05f, -0.2f}, {0.08f, -0.29f}, {0.06f, -0.29f}, {0.0f, -0.25f}}, 16, metal),
                      lean));
    for (int i = 0; i < 3; ++i) {
        const float yaw = 2.0f * PI * static_cast<float>(i) / 3.0f;
        // Each fin is turned by 0, 120 or 240 degrees about the upright axis and only then leaned,
        // so the three stay evenly spaced round the leaning body. Their inner corners, 0.07 and
        // 0.06 from the axis, lie within the body and leave no gap.
        b.Add(Transformed(FinYZ({{0.07f, -0.03f}, {0.17f, -0.17f}, {0.18f, -0.28f}, {0.06f, -0.2f}}, {0.1f, -0.16f},
                                0.02f, fins),
                          Placement({1, 1, 1}, {yaw, 0, 0}, {0, 0, 0}) * lean));
    }
    // The body is roughly 0.093 in radius at height 0.08, so a ring at z -0.092 sits half sunk in
    // its wall, with the glass just in front.
    b.Add(
        Transformed(Torus(0.036f, 0.011f, 16, 6, metal), Placement({1, 1, 1}, {0, PI / 2.0f, 0}, {0, 0.08f, -0.092f}) * lean));
    b.Add(Transformed(Ellipsoid({0.034f, 0.034f, 0.014f}, 12, 8, nullptr, glass), At({0, 0.08f, -0.094f}) * lean));
    return std::move(b).Finish("Speed");
}

MESH_DATA MakeTime()
{
    MeshBuilder b;
    // An hourglass between two caps held by three posts: the glass takes the
    // skin over v 0 to 0.8, the caps and posts the band below.
    const common::RECTF glass{0.0f, 0.0f, 1.0f, 0.8f}, frame{0.0f, 0.8f, 1.0f, 1.0f};
    // The profile is mirrored about y 0, where the waist narrows to a radius of 0.025.
    b.Add(Lathe(SmoothProfile({{0.0f, -0.25f},
                               {0.1f, -0.245f},
                               {0.14f, -0.15f},
                               {0.1f, -0.05f},
                               {0.025f, 0.0f},
                               {0.1f, 0.05f},
                               {0.14f, 0.15f},
                               {0.1f, 0.245f},
                               {0.0f, 0.25f}},
                              3),
                24, glass));
    for (float y : {-0.3f, 0.3f}) {
        // The sign points away from the glass, so both profiles run from the outer face to the
        // inner one: -0.33 to -0.27 below, 0.33 to 0.27 above. They are mirror images and wind
        // opposite ways, which Add evens out because they are closed.
        const float s = y < 0 ? -1.0f : 1.0f;
        b.Add(Lathe(
            {{0.0f, y + s * 0.03f}, {0.19f, y + s * 0.03f}, {0.2f, y}, {0.19f, y - s * 0.03f}, {0.0f, y - s * 0.03f}},
            24, frame));
    }
    for (int i = 0; i < 3; ++i) {
        // The quarter step puts the posts at 30, 150 and 270 degrees. At 0.16 from the axis with a
        // radius of 0.016 they come no nearer than 0.144, outside the glass's widest profile point
        // of 0.14.
        const float a = 2.0f * PI * (static_cast<float>(i) + 0.25f) / 3.0f;
        const float x = 0.16f * std::cos(a), z = 0.16f * std::sin(a);
        b.Add(Rod({x, -0.27f, z}, {x, 0.27f, z}, 0.016f, 8, frame));
    }
    return std::move(b).Finish("Time");
}

MESH_DATA MakeArtifact()
{
    MeshBuilder b;
    // An old crown: a band with points, a gem on each point and in the band.
    // The gold takes the skin over v 0 to 0.75, the gems the strip below.
    const common::RECTF gold{0.0f, 0.0f, 1.0f, 0.75f};
    const common::RECTF bandGem{0.0f, 0.75f, 0.5f, 1.0f}, pointGem{0.5f, 0.75f, 1.0f, 1.0f};
    // The profile ends on the point it began with and never touches the axis, so it sweeps a solid
    // ring with an open middle that still counts as closed.
    b.Add(Lathe({{0.17f, -0.14f}, {0.21f, -0.14f}, {0.22f, -0.1f}, {0.2f, 0.06f}, {0.17f, 0.06f}, {0.17f, -0.14f}}, 32,
                gold),
          nullptr, true);
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 6.0f;
        // The foot is at 0.04 while the band's top is at 0.06, so each point is rooted in the
        // gold.
        const VEC3 base{0.185f * std::cos(a), 0.04f, 0.185f * std::sin(a)};
        // The cone is first thinned along z, then turned so that the thin direction faces away
        // from the axis: at a = 0 the quarter turn lays it along x. The points thus follow the
        // band.
        b.Add(Transformed(Transformed(Cone(0.05f, 0.16f, 10, gold), Placement({1.0f, 1.0f, 0.45f}, {0, 0, 0}, {0, 0, 0})),
                          Placement({1, 1, 1}, {PI / 2.0f - a, 0, 0}, base)));
        // The cone is 0.16 tall, so a gem at 0.17 with a radius of 0.022 swallows its tip.
        b.Add(Transformed(Sphere(0.022f, 10, 6, pointGem), At(base + VEC3{0, 0.17f, 0})));
        // Half a step of 30 degrees sets the band's gems midway between the points.
        const float g = a + PI / 6.0f;
        b.Add(Transformed(Sphere(0.025f, 10, 6, bandGem), At({0.215f * std::cos(g), -0.04f, 0.215f * std::sin(g)})));
    }
    return std::move(b).Finish("Artifact");
}

MESH_DATA MakeFreeze()
{
    MeshBuilder b;
    // A six-armed snowflake standing upright.
    std::vector<VEC2> hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({0.07f * std::cos(PI * i / 3.0f), 0.07f * std::sin(PI * i / 3.0f)});
    // Neighbouring sides of the hexagon are 60 degrees apart, a cosine of 0.5. That is below 0.6,
    // so their normals are not welded; the default of 0.25 would blend them.
    b.Add(Extrude(hexagon, {0, 0}, 0.05f, 0.015f), nullptr, true, 0.6f);
    for (int i = 0; i < 6; ++i) {
        // The hexagon has corners at multiples of 60 degrees, so the extra 30 send each arm out
        // through the middle of a side.
        const float a = PI * static_cast<float>(i) / 3.0f + PI / 6.0f;
        const VEC3 dir{std::cos(a), std::sin(a), 0.0f};
        // The rod starts at 0.05, inside the hexagon, whose sides are about 0.061 from the centre.
        b.Add(Rod(dir * 0.05f, dir * 0.32f, 0.022f, 8));
        for (float at : {0.14f, 0.23f})
            for (float turn : {-PI / 3.0f, PI / 3.0f}) {
                const VEC3 branch{std::cos(a + turn), std::sin(a + turn), 0.0f};
                // The outer pair is shorter, which narrows the arm towards its tip: at 60 degrees
                // it reaches 0.23 + 0.03 = 0.26 along an arm of 0.32.
                const float length = at < 0.2f ? 0.09f : 0.06f;
                b.Add(Rod(dir * at, dir * at + branch * length, 0.016f, 6));
            }
    }
    return std::move(b).Finish("Freeze");
}

MESH_DATA MakeLife()
{
    MeshBuilder b;
    std::vector<VEC2> heart;
    // The loop stops before 64 because that point would repeat the first; the outline is handed
    // over unclosed.
    for (int i = 0; i < 64; ++i) {
        const float t = 2.0f * PI * static_cast<float>(i) / 64.0f;
        const float s = std::sin(t);
        // The curve starts in the notch, at y 0.017 * 5 + 0.02 = 0.105, and has its lower tip at t
        // = pi, at y 0.017 * -17 + 0.02 = -0.269. The half width is 0.272.
        heart.push_back({0.017f * 16.0f * s * s * s, 0.017f * (13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                                               2.0f * std::cos(3 * t) - std::cos(4 * t)) +
                                                         0.02f});
    }
    b.Add(Displaced(Extrude(heart, {0.0f, 0.0f}, 0.08f, 0.035f), [](const VEC3& p) {
        // The thickness is multiplied by 2.3 at the centre, falling to 1 at a distance of 0.28 and
        // beyond, so the heart is plump in the middle and keeps its thin edge.
        const float r = std::sqrt(p.x * p.x + p.y * p.y) / 0.28f;
        return VEC3{p.x, p.y, p.z * (1.0f + 1.3f * std::max(0.0f, 1.0f - r * r))};
    }));
    return std::move(b).Finish("Life");
}

MESH_DATA MakeBubble()
{
    MeshBuilder b;
    b.Add(Sphere(0.5f, 24, 14));
    return std::move(b).Finish("Bubble");
}

MESH_DATA MakeFrozen()
{
    MeshBuilder b;
    // A block of ice with rounded edges and an uneven surface.
    b.Add(Ellipsoid({0.46f, 0.46f, 0.46f}, 24, 16, [](const VEC3& d) {
        const float f =
            std::pow(std::pow(std::fabs(d.x), 6.0f) + std::pow(std::fabs(d.y), 6.0f) + std::pow(std::fabs(d.z), 6.0f),
                     1.0f / 6.0f);
        // Dividing by the sixth-power norm swells a sphere towards a cube. For a unit direction
        // along an axis f is 1 and the radius stays 0.46; along the diagonal f is about 0.69 and
        // the radius grows to about 0.66, short of a sharp corner's 0.8, hence the rounding.
        return (1.0f / f) * (1.0f + 0.035f * Fractal3(d * 2.5f, 7, 3));
    }));
    return std::move(b).Finish("Frozen");
}

MESH_DATA MakeTeleport()
{
    MeshBuilder b;
    b.Add(Transformed(Torus(0.4f, 0.045f, 32, 6), At({0, 0.04f, 0})));
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<VEC3> path;
        std::vector<float> radii;
        for (int i = 0; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            // Each arm starts a third of a turn from the last and winds on by 2.6 radians while
            // its radius shrinks from 0.41 to 0.04. It begins inside the outer ring and ends
            // inside the central ball, so neither end shows.
            const float a = 2.0f * PI * static_cast<float>(arm) / 3.0f + 2.6f * t;
            const float r = 0.37f * (1.0f - t) + 0.04f;
            path.push_back({r * std::cos(a), 0.03f + 0.05f * t, r * std::sin(a)});
            radii.push_back(0.022f * (1.0f - 0.5f * t));
        }
        b.Add(Tube(path, radii, 6));
    }
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 6.0f;
        b.Add(Transformed(Cone(0.035f, 0.16f, 6), At({0.4f * std::cos(a), 0.06f, 0.4f * std::sin(a)})), nullptr, true,
              0.7f);
    }
    b.Add(Transformed(Sphere(0.06f, 12, 8), At({0, 0.09f, 0})));
    return std::move(b).Finish("Teleport");
}

} // namespace

// The names repeat those given to Finish, so keep both alike when renaming. Only function pointers
// are listed; no mesh is built until one is called.
std::vector<MESH_RECIPE> ItemRecipes()
{
    return {{"Point", MakePoint},       {"ExtraPoint", MakeExtraPoint}, {"Shield", MakeShield},
            {"Attack", MakeAttack},     {"Speed", MakeSpeed},           {"Time", MakeTime},
            {"Artifact", MakeArtifact}, {"Freeze", MakeFreeze},         {"Life", MakeLife},
            {"Bubble", MakeBubble},     {"Frozen", MakeFrozen},         {"Teleport", MakeTeleport}};
}

} // namespace meshgen

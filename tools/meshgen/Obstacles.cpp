// Obstacles for the six worlds: standing on the ground (y = 0) and filling
// about one cell. Kelp and the anemone sway with a looping animation 0.
#include <algorithm>
#include <cmath>

#include "tools/meshgen/MeshBuilder.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/Rigging.hpp"
#include "tools/meshgen/Shapes.hpp"

namespace meshgen {

using common::VEC2;
using common::VEC3;

namespace {

common::MATRIX At(const VEC3& p)
{
    return Placement({1, 1, 1}, {0, 0, 0}, p);
}

// Runs evenly from the first radius to the last, both included: 4 values from 0.014 to 0.007 fall
// by about 0.0023 each. It needs a count of at least 2, because count - 1 is the divisor.
std::vector<float> Taper(std::size_t count, float from, float to)
{
    std::vector<float> radii;
    for (std::size_t i = 0; i < count; ++i)
        radii.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1));
    return radii;
}

// A lumpy stone: an ellipsoid displaced by noise, flattened where it meets the
// ground. Stones fill whole walls of a level, so they stay coarse: the texture
// carries the grain, the grid only the lumps.
SURFACE Stone(const VEC3& radii, unsigned seed, float roughness, float ridges, const VEC3& at, unsigned cols = 16,
              unsigned rows = 10)
{
    SURFACE s = Ellipsoid(radii, cols, rows, [=](const VEC3& d) {
        const float n = Fractal3(d * 1.6f, seed, 4);
        // One minus the absolute noise peaks where the noise crosses zero, which draws sharp
        // creases rather than round lumps. The shifted seed keeps them from following the lumps,
        // and taking off 0.5 below lets them cut in as well as stand out.
        const float ridge = 1.0f - std::fabs(Noise3(d * 3.0f, seed + 11));
        return 1.0f + roughness * n + ridges * (ridge - 0.5f);
    });
    // The stone is moved first, so the clamp works on its final height: whatever would hang below
    // -0.02 is pressed flat there, just under the ground. The surface stays closed.
    return Displaced(Transformed(s, At(at)), [](const VEC3& p) { return VEC3{p.x, std::max(p.y, -0.02f), p.z}; });
}

MESH_DATA MakeRock1()
{
    MeshBuilder b;
    // The centre is at 0.28 and the upright radius is 0.36, so the underside would reach about
    // -0.08 and is cut into a flat foot.
    b.Add(Stone({0.42f, 0.36f, 0.4f}, 1, 0.2f, 0.08f, {0, 0.28f, 0}));
    return std::move(b).Finish("Rock1");
}

MESH_DATA MakeRock2()
{
    MeshBuilder b;
    b.Add(Stone({0.46f, 0.26f, 0.36f}, 2, 0.22f, 0.1f, {0.05f, 0.18f, 0.02f}));
    // The smaller stone overlaps the first and gets a coarser grid, 10 by 6, with its own seed so
    // that the two do not look alike.
    b.Add(Stone({0.2f, 0.17f, 0.2f}, 3, 0.2f, 0.06f, {-0.28f, 0.1f, -0.22f}, 10, 6));
    return std::move(b).Finish("Rock2");
}

MESH_DATA MakeBoulder()
{
    MeshBuilder b;
    b.Add(Stone({0.48f, 0.5f, 0.47f}, 4, 0.1f, 0.05f, {0, 0.46f, 0}, 18, 12));
    return std::move(b).Finish("Boulder");
}

// Branches that fork twice, each thinner than the one it grows from.
void AddBranch(MeshBuilder& b, const VEC3& from, const VEC3& direction, float length, float radius, int depth,
               unsigned seed)
{
    // The path has four points and three steps of a third of the length each. A point is stored
    // before the step is taken, so the branches of the next level must start from the last stored
    // point, not from p, which has already moved on.
    std::vector<VEC3> path;
    VEC3 dir = common::Normalize(direction);
    VEC3 p = from;
    for (int i = 0; i <= 3; ++i) {
        path.push_back(p);
        // Noise pushes the branch sideways while the constant 0.25 bends it upwards at each step,
        // so even slanted branches rise towards the light.
        const VEC3 bend{Noise3(p * 3.0f, seed) * 0.5f, 0.25f, Noise3(p * 3.0f, seed + 5) * 0.5f};
        dir = common::Normalize(dir + bend);
        p = p + dir * (length / 3.0f);
    }
    // The end radius of 0.7 is also the starting radius of the next level, so the joints do not
    // step. The last twigs get one side fewer because they are the most numerous.
    b.Add(Tube(path, Taper(path.size(), radius, radius * 0.7f), depth > 0 ? 5 : 4));
    if (depth == 0) {
        // A last twig is rounded off by a ball of 0.75 of its radius, slightly more than the
        // tube's final 0.7, so the ball covers the end.
        b.Add(Transformed(Sphere(radius * 0.75f, 6, 3), At(path.back())));
        return;
    }
    // The side direction is at right angles to the branch; 0.7 of it added either way forks by
    // about 35 degrees.
    const VEC3 side = common::Normalize(common::Cross(dir, {0.3f, 0.1f, 1.0f}));
    // Both forks get the same seed, and differ because the noise is sampled by position and they
    // drift apart. The depth falls by one each time, so a depth of 2 gives 1 + 2 + 4 = 7 tubes.
    for (float s : {-1.0f, 1.0f})
        AddBranch(b, path.back(), dir + side * (0.7f * s), length * 0.7f, radius * 0.7f, depth - 1, seed * 3 + 1);
}

MESH_DATA MakeCoralBranch()
{
    MeshBuilder b;
    // The trunk forks twice and its two neighbours once. All three start at -0.02 so that their
    // feet are hidden in the ground.
    AddBranch(b, {0, -0.02f, 0}, {0.1f, 1, 0.05f}, 0.42f, 0.06f, 2, 1);
    AddBranch(b, {0.15f, -0.02f, 0.12f}, {0.6f, 1, 0.3f}, 0.3f, 0.045f, 1, 2);
    AddBranch(b, {-0.14f, -0.02f, -0.1f}, {-0.5f, 1, -0.4f}, 0.32f, 0.045f, 1, 3);
    return std::move(b).Finish("CoralBranch");
}

MESH_DATA MakeCoralFan()
{
    MeshBuilder b;
    // A wavy fan on a short stalk, seen from both sides.
    b.Add(DoubleSided(Grid(16, 6,
                           [](float u, float v) {
                               // The angle sweeps from 0.08 to 0.92 pi, which leaves a gap at both
                               // sides near the ground; the minus sign on x makes u run from left
                               // to right.
                               const float a = PI * (0.08f + 0.84f * u);
                               // The length depends on u alone, so it varies from one direction to
                               // the next and gives the fan a ragged outer edge.
                               const float edge = 0.55f + 0.06f * Noise3({u * 6.0f, 0, 0}, 8);
                               const float r = 0.06f + edge * v;
                               const VEC3 p{-r * std::cos(a), 0.1f + r * std::sin(a) * 1.6f, 0.0f};
                               // The first term ripples the sheet by position, while the second is
                               // scaled by v, so the fan is steady at its foot and waves most at
                               // the rim.
                               return VEC3{p.x, p.y, 0.06f * Noise3(p * 4.0f, 9) + 0.05f * std::sin(u * 9.0f) * v};
                           })),
          nullptr, false);
    b.Add(Tube({{0, -0.02f, 0}, {0, 0.08f, 0}, {0, 0.16f, 0}}, {0.04f, 0.035f, 0.03f}, 6));
    for (int i = 0; i < 7; ++i) {
        // The seven ribs keep within 0.12 to 0.88 pi, inside the fan's own sweep.
        const float a = PI * (0.12f + 0.76f * static_cast<float>(i) / 6.0f);
        std::vector<VEC3> rib;
        for (int k = 0; k <= 3; ++k) {
            const float r = 0.06f + 0.5f * static_cast<float>(k) / 3.0f;
            const VEC3 p{-r * std::cos(a), 0.1f + r * std::sin(a) * 1.6f, 0.0f};
            // This repeats the fan's depth formula so that the ribs lie in the sheet, with u and v
            // worked back from the angle and radius: a = 0.5 pi gives u = 0.5, and r = 0.56 gives
            // v of about 0.91. A change to the fan's wave, noise seed or angles has to be made
            // here too.
            rib.push_back({p.x, p.y,
                           0.06f * Noise3(p * 4.0f, 9) +
                               0.05f * std::sin((a / PI - 0.08f) / 0.84f * 9.0f) * (r - 0.06f) / 0.55f});
        }
        b.Add(Tube(rib, Taper(rib.size(), 0.014f, 0.007f), 4));
    }
    return std::move(b).Finish("CoralFan");
}

MESH_DATA MakeCoralBrain()
{
    MeshBuilder b;
    // Winding ridges over a dome.
    SURFACE dome = Ellipsoid({0.44f, 0.4f, 0.42f}, 28, 14, [](const VEC3& d) {
        const float warp = Fractal3(d * 1.5f, 21, 3) * 3.0f;
        // The absolute sine makes rounded ridges with narrow grooves where it touches zero. The
        // warp shifts the phase from place to place, which bends straight stripes into winding
        // ones.
        const float ridge = std::fabs(std::sin((d.x * 7.0f + d.z * 5.0f + warp) * 1.6f));
        return 1.0f + 0.05f * ridge + 0.05f * Noise3(d * 2.0f, 22);
    });
    // With its centre at 0.08 and an upright radius of 0.4 the lower part would reach far below
    // the ground; the clamp presses it flat at -0.02 and leaves a dome.
    b.Add(Displaced(Transformed(dome, At({0, 0.08f, 0})), [](const VEC3& p) {
        return VEC3{p.x, std::max(p.y, -0.02f), p.z};
    }));
    return std::move(b).Finish("CoralBrain");
}

MESH_DATA MakeWreckHull()
{
    MeshBuilder b;
    // A broken stretch of hull lying on its side: curved planking with ribs.
    auto hull = [](float u, float v) {
        const float a = PI * (0.05f + 0.75f * u);
        const float z = -0.5f + v;
        const float torn = 0.12f * Noise3({z * 5.0f, 0.0f, 0.0f}, 31) + 0.1f;
        // The radius shrinks from 0.5 in the middle to 0.485 at either end, a slight narrowing
        // along the length.
        const float r = 0.5f - 0.06f * z * z;
        // Only the strip beyond u = 0.9 is shortened, by an amount that changes along z, so one
        // long edge looks broken off and the rest stays smooth.
        return VEC3{r * std::cos(a) * (u > 0.9f ? 1.0f - torn : 1.0f), 0.5f - r * std::sin(a) * 0.9f, z * 0.95f};
    };
    // The sheet is open and has no inside, so it is doubled to be seen from both sides and added
    // as not closed. The ribs use this same placement; the two must be changed together.
    b.Add(Transformed(DoubleSided(Grid(16, 10, hull)), Placement({1, 1, 1}, {0.3f, 0, 0.25f}, {0.05f, 0.08f, 0})),
          nullptr, false);
    for (int i = 0; i < 4; ++i) {
        const float v = 0.12f + 0.25f * static_cast<float>(i);
        std::vector<VEC3> rib;
        for (int k = 0; k <= 6; ++k) {
            // The factor carries the first three ribs past the end of the planks, to u = 1.12, so
            // they stick out bare. The last stops at 1.02.
            const VEC3 p = hull(static_cast<float>(k) / 6.0f * (i == 3 ? 1.02f : 1.12f), v);
            rib.push_back(p);
        }
        b.Add(Transformed(Tube(rib, std::vector<float>(rib.size(), 0.03f), 5),
                          Placement({1, 1, 1}, {0.3f, 0, 0.25f}, {0.05f, 0.08f, 0})));
    }
    return std::move(b).Finish("WreckHull");
}

MESH_DATA MakeWreckMast()
{
    MeshBuilder b;
    // There is no move in this placement, so the mast leans about its foot at the origin. The
    // yard, basket and sail are given in the upright mast's coordinates and take the same tilt to
    // stay attached.
    const common::MATRIX tilt = Placement({1, 1, 1}, {0.4f, 0, 0.22f}, {0, 0, 0});
    // The wood takes the skin over v 0 to 0.8, the sail's canvas the band below.
    const common::RECTF wood{0.0f, 0.0f, 1.0f, 0.8f}, canvas{0.0f, 0.8f, 1.0f, 1.0f};
    b.Add(Transformed(
        Tube({{0, -0.02f, 0}, {0, 0.5f, 0}, {0, 1.0f, 0}, {0, 1.4f, 0}}, {0.06f, 0.055f, 0.05f, 0.04f}, 8, wood),
        tilt));
    b.Add(Transformed(Tube({{-0.42f, 0.95f, 0}, {0, 1.0f, 0}, {0.4f, 1.06f, 0}}, {0.03f, 0.035f, 0.03f}, 6, wood),
                      tilt));
    // The profile goes up the outside to 1.22 and comes back down the inside to a floor at 1.13,
    // so the basket is hollow but still a closed piece.
    b.Add(Transformed(
              Lathe({{0.0f, 1.1f}, {0.12f, 1.1f}, {0.15f, 1.22f}, {0.13f, 1.22f}, {0.1f, 1.13f}, {0.0f, 1.13f}}, 10,
                    wood),
              tilt),
          nullptr, true, 0.5f);
    // A torn sail hanging from the yard.
    b.Add(Transformed(
              DoubleSided(Grid(
                  8, 6,
                  [](float u, float v) {
                      const float x = -0.38f + 0.72f * u;
                      // The upper edge rises from 0.97 to 1.05 to follow the slanting yard. The
                      // drop shortens from 0.55 on the left to 0.3 on the right, and noise along
                      // the width makes the lower edge uneven.
                      const float y = 0.97f + 0.08f * u - v * (0.55f - 0.25f * u + 0.1f * Noise3({u * 4.0f, 1, 0}, 41));
                      // Depth grows with v through a sine, so the canvas bellies out below the
                      // yard, with small noise for creases.
                      return VEC3{x, y, 0.05f * std::sin(v * 3.0f) + 0.03f * Noise3({u * 3, v * 3, 0}, 42)};
                  },
                  canvas)),
              tilt),
          nullptr, false);
    // This broken spar lies on the ground, so it takes the identity in place of the mast's tilt.
    b.Add(Transformed(
        Tube({{0.15f, -0.02f, 0.15f}, {0.2f, 0.04f, 0.05f}, {0.12f, 0.04f, -0.1f}}, {0.05f, 0.05f, 0.04f}, 6, wood),
        common::MatrixIdentity()));
    return std::move(b).Finish("WreckMast");
}

MESH_DATA MakeBarrel()
{
    MeshBuilder b;
    const common::MATRIX lean = Placement({1, 1, 1}, {0.3f, 0.0f, 0.12f}, {0, 0.0f, 0});
    // The staves take the skin over v 0 to 0.9, the iron hoops the band below.
    const common::RECTF staves{0.0f, 0.0f, 1.0f, 0.9f}, iron{0.0f, 0.9f, 1.0f, 1.0f};
    // The lower end meets the staves at about 72 degrees, a cosine of 0.32. That is below 0.5, so
    // the edge is not welded; the default 0.25 would blend it. Around the barrel 14 segments turn
    // by only 26 degrees each and stay smooth.
    b.Add(
        Transformed(
            Lathe(
                {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.24f, 0.12f}, {0.26f, 0.3f}, {0.24f, 0.48f}, {0.2f, 0.6f}, {0.0f, 0.6f}},
                14, staves),
            lean),
        nullptr, true, 0.5f);
    for (float y : {0.06f, 0.2f, 0.4f, 0.54f}) {
        // The outer hoops sit where the barrel is narrower. At y 0.06 the staves are about 0.22 in
        // radius, just what 0.215 + 0.005 gives. Change the profile and these numbers must follow.
        const float r = y < 0.1f || y > 0.5f ? 0.215f : 0.25f;
        // The hoop is lifted along the upright axis before the lean, so it stays square to the
        // barrel.
        b.Add(Transformed(Torus(r + 0.005f, 0.014f, 14, 4, iron), At({0, y, 0}) * lean));
    }
    return std::move(b).Finish("Barrel");
}

// A fluted shaft between y0 and y1; broken tops are torn by noise.
SURFACE Shaft(float y0, float y1, float radius, bool broken)
{
    // The flutes need the columns; the shaft is straight, so few rows do.
    return Grid(48, 3, [=](float u, float v) {
        const float a = 2.0f * PI * u;
        // At u = 1 the exact values of u = 0 are used, because the sine of a rounded 2 pi is not
        // quite zero. The last column then samples the noise at the same place as the first, and
        // the seam closes.
        const float c = u >= 1.0f ? 1.0f : std::cos(a), s = u >= 1.0f ? 0.0f : std::sin(a);
        // The absolute sine has 16 peaks in a turn, so it cuts 16 flutes of up to 4 percent. With
        // 48 columns each flute gets three, and every third column falls on a ridge. The shaft
        // also narrows by 0.02 towards its top.
        const float r = (radius - 0.02f * v) * (1.0f - 0.04f * std::fabs(std::sin(8.0f * a)));
        float y = y0 + (y1 - y0) * v;
        // Only the top row is lowered, by 0.12 and some noise; the rows below keep their heights.
        if (broken && v >= 1.0f)
            y -= 0.12f + 0.1f * Noise3({c * 2.0f, s * 2.0f, 0}, 51);
        return VEC3{r * c, y, r * s};
    });
}

void AddPillarBase(MeshBuilder& b)
{
    // Both pillars stand on this foot. Its top is at 0.16, while the shafts start at 0.14, which
    // hides their open lower ends.
    b.Add(Lathe({{0.0f, -0.02f}, {0.27f, -0.02f}, {0.27f, 0.08f}, {0.23f, 0.12f}, {0.2f, 0.16f}, {0.0f, 0.16f}}, 16),
          nullptr, true, 0.5f);
}

MESH_DATA MakePillar()
{
    MeshBuilder b;
    AddPillarBase(b);
    // The shaft is a tube without ends, so it is added as not closed. The capital starts at 1.22,
    // below the shaft's top at 1.25, and covers the upper opening.
    b.Add(Shaft(0.14f, 1.25f, 0.17f, false), nullptr, false);
    b.Add(Lathe({{0.0f, 1.22f}, {0.17f, 1.22f}, {0.22f, 1.3f}, {0.28f, 1.34f}, {0.28f, 1.42f}, {0.0f, 1.42f}}, 16),
          nullptr, true, 0.5f);
    return std::move(b).Finish("Pillar");
}

MESH_DATA MakePillarBroken()
{
    MeshBuilder b;
    AddPillarBase(b);
    SURFACE shaft = Shaft(0.14f, 0.72f, 0.17f, true);
    b.Add(shaft, nullptr, false);
    // The torn top closed by a rough cap.
    b.Add(Grid(24, 2,
               [](float u, float v) {
                   const float a = 2.0f * PI * u;
                   const float c = u >= 1.0f ? 1.0f : std::cos(a), s = u >= 1.0f ? 0.0f : std::sin(a);
                   // At v = 0 this is the shaft's top radius, 0.17 - 0.02 = 0.15, with the same
                   // flutes, and it shrinks to nothing at v = 1.
                   const float r = (0.15f) * (1.0f - 0.04f * std::fabs(std::sin(8.0f * a))) * (1.0f - v);
                   // The height repeats the torn edge of Shaft: its top of 0.72, the drop of 0.12
                   // and the noise with seed 51. At v = 0 the cap therefore starts on that edge,
                   // and the two must be kept alike. The 24 columns meet every second one of the
                   // shaft's 48.
                   const float y = 0.72f - 0.12f - 0.1f * Noise3({c * 2.0f, s * 2.0f, 0}, 51) +
                                   0.05f * v * Noise3({c * 5.0f * (1 - v), s * 5.0f * (1 - v), 0}, 52);
                   return VEC3{r * c, y, r * s};
               }),
          nullptr, false);
    // The fallen drum, lying beside the foot.
    b.Add(Transformed(Displaced(Lathe({{0.0f, 0.0f}, {0.15f, 0.0f}, {0.15f, 0.26f}, {0.0f, 0.3f}}, 16),
                                [](const VEC3& p) {
                                    // The angle is taken about the y axis, which is the drum's
                                    // axis only until the placement tips it over. Afterwards the
                                    // drum lies on its side with its centre line at y 0.15, equal
                                    // to its radius, so it rests on the ground.
                                    const float a = std::atan2(p.z, p.x);
                                    const float k = 1.0f - 0.04f * std::fabs(std::sin(8.0f * a));
                                    return VEC3{p.x * k, p.y, p.z * k};
                                }),
                      Placement({1, 1, 1}, {0.5f, 0.0f, PI / 2.0f}, {0.42f, 0.15f, 0.3f})),
          nullptr, true, 0.5f);
    return std::move(b).Finish("PillarBroken");
}

MESH_DATA MakeArch()
{
    MeshBuilder b;
    // The profile is swept about the post's own axis, from the foot moulding up to the one at the
    // top, and touches the axis at both ends to close the post.
    const std::vector<VEC2> post{{0.0f, -0.02f}, {0.14f, -0.02f}, {0.14f, 0.08f}, {0.1f, 0.11f},
                                 {0.1f, 0.76f},  {0.14f, 0.8f},   {0.14f, 0.88f}, {0.0f, 0.88f}};
    // The posts stand at 0.36 from the middle, which is also the radius of the arch's centre line,
    // so the arch lands on them.
    for (float x : {-0.36f, 0.36f})
        b.Add(Transformed(Lathe(post, 12), At({x, 0, 0})), nullptr, true, 0.5f);
    // The arch of squared stone: a rounded-square section swept over a half circle.
    b.Add(Grid(20, 12, [](float u, float v) {
        const float a = PI * u, around = 2.0f * PI * v;
        const float c = v >= 1.0f ? 1.0f : std::cos(around), s = v >= 1.0f ? 0.0f : std::sin(around);
        // This is the fifth-power version of a circle's norm, which pushes the section out towards
        // a square. Along an axis k is 1; at 45 degrees it is about 1.23, so each coordinate
        // reaches 0.87, between a circle's 0.71 and a sharp corner's 1.
        const float k = 1.0f / std::pow(std::pow(std::fabs(c), 5.0f) + std::pow(std::fabs(s), 5.0f), 0.2f);
        const float r = 0.36f + 0.09f * c * k;
        // The half circle is centred at 0.86, a little under the posts' tops at 0.88, so its open
        // ends are buried in the stone.
        return VEC3{r * std::cos(a), 0.86f + r * std::sin(a), 0.12f * s * k};
    }));
    // At the crown the arch runs from 0.86 + 0.27 = 1.13 to 0.86 + 0.45 = 1.31. The keystone spans
    // 1.12 to 1.34, so it stands out above and below.
    b.Add(Extrude({{-0.07f, 1.12f}, {0.07f, 1.12f}, {0.1f, 1.34f}, {-0.1f, 1.34f}}, {0.0f, 1.23f}, 0.27f, 0.015f),
          nullptr, true, 0.5f);
    return std::move(b).Finish("Arch");
}

MESH_DATA MakeIceSpire()
{
    MeshBuilder b;
    // Hexagonal crystals with pointed tips, leaning apart.
    const struct {
        float Height, Radius, Yaw, Lean;
        VEC3 At;
    } crystals[] = {{1.35f, 0.13f, 0.0f, 0.05f, {0, -0.02f, 0}},
                    {0.8f, 0.1f, 1.0f, 0.35f, {0.18f, -0.02f, 0.06f}},
                    {0.62f, 0.09f, 2.4f, 0.4f, {-0.14f, -0.02f, 0.12f}},
                    {0.5f, 0.08f, 4.0f, 0.45f, {-0.05f, -0.02f, -0.18f}},
                    {0.35f, 0.06f, 5.2f, 0.55f, {0.2f, -0.02f, -0.15f}}};
    for (const auto& c : crystals) {
        // Six segments make the crystal hexagonal. The sides are straight up to three quarters of
        // the height, about 1.01 of 1.35 for the tallest, and then run to a point.
        SURFACE crystal =
            Faceted(Lathe({{0.0f, 0.0f}, {c.Radius, 0.0f}, {c.Radius, c.Height * 0.75f}, {0.0f, c.Height}}, 6));
        b.Add(Transformed(crystal, Placement({1, 1, 1}, {c.Yaw, 0.0f, c.Lean}, c.At) *
                                       Placement({1, 1, 1}, {-c.Yaw, 0, 0}, {0, 0, 0})),
              nullptr, true, MeshBuilder::FACETED);
    }
    return std::move(b).Finish("IceSpire");
}

MESH_DATA MakeIceBlock()
{
    MeshBuilder b;
    b.Add(Transformed(Ellipsoid({0.44f, 0.38f, 0.42f}, 20, 12,
                                [](const VEC3& d) {
                                    // The fourth-power norm gives a softer block than a higher
                                    // power would: along the diagonal of a unit direction 1 / f is
                                    // about 1.32, against 1.73 for a sharp cube. The block's
                                    // centre at 0.34 is less than its half height of 0.38, so it
                                    // sinks slightly into the ground.
                                    const float f =
                                        std::pow(std::pow(std::fabs(d.x), 4.0f) + std::pow(std::fabs(d.y), 4.0f) +
                                                     std::pow(std::fabs(d.z), 4.0f),
                                                 0.25f);
                                    return (1.0f / f) * (1.0f + 0.06f * Fractal3(d * 2.0f, 61, 3));
                                }),
                      Placement({1, 1, 1}, {0.4f, 0.05f, 0.0f}, {0, 0.34f, 0})));
    // A small crystal, tilted by about 29 degrees, sits near the top of the block; it is faceted
    // while the block stays smooth.
    b.Add(Transformed(Faceted(Lathe({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.3f}, {0.0f, 0.42f}}, 6)),
                      Placement({1, 1, 1}, {0.0f, 0.0f, -0.5f}, {0.3f, 0.6f, 0.1f})),
          nullptr, true, MeshBuilder::FACETED);
    return std::move(b).Finish("IceBlock");
}

MESH_DATA MakeVent()
{
    MeshBuilder b;
    // A chimney of crusted rock with a crater at its top.
    const std::vector<VEC2> profile = SmoothProfile({{0.0f, -0.02f},
                                                     {0.42f, -0.02f},
                                                     {0.3f, 0.2f},
                                                     {0.2f, 0.6f},
                                                     {0.15f, 0.95f},
                                                     {0.17f, 1.05f},
                                                     {0.1f, 1.06f},
                                                     {0.07f, 0.9f},
                                                     {0.0f, 0.88f}},
                                                    2);
    // The profile climbs the outside, passes over the rim at 1.06 and goes down inside to 0.88 on
    // the axis, so the crater is part of one closed surface.
    b.Add(Displaced(Lathe(profile, 16), [](const VEC3& p) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        // Points on the axis have no sideways direction to move in and are returned as they are.
        if (r < 1e-4f)
            return p;
        // Only x and z are scaled, so heights hold and the foot stays level. Sampling y at 3
        // against 4 for x and z draws the lumps out a little along the height.
        const float k = 1.0f + 0.2f * Fractal3({p.x * 4.0f, p.y * 3.0f, p.z * 4.0f}, 71, 3);
        return VEC3{p.x * k, p.y, p.z * k};
    }));
    b.Add(Stone({0.16f, 0.12f, 0.14f}, 72, 0.2f, 0.1f, {0.3f, 0.06f, 0.2f}, 10, 6));
    return std::move(b).Finish("Vent");
}

MESH_DATA MakeLavaRock()
{
    MeshBuilder b;
    // The ridges outweigh the roughness here, 0.35 to 0.12, which gives a cracked crust. The
    // crease cosine of 0.6, about 53 degrees, keeps steeper folds sharp.
    b.Add(Stone({0.44f, 0.4f, 0.42f}, 81, 0.12f, 0.35f, {0, 0.3f, 0}, 20, 12), nullptr, true, 0.6f);
    // Centred at 0.55 with an upright radius of 0.22, this lump sits on the shoulder of the first,
    // well above the height where Stone flattens.
    b.Add(Stone({0.18f, 0.22f, 0.16f}, 82, 0.15f, 0.3f, {0.3f, 0.55f, -0.1f}, 10, 6), nullptr, true, 0.6f);
    return std::move(b).Finish("LavaRock");
}

MESH_DATA MakeKelp()
{
    MeshBuilder b;
    // These are heights above the ground. A bone's offset is counted from its parent, so each gets
    // the difference to the joint before it, 0.35 after the first.
    const std::vector<float> joints{0.0f, 0.35f, 0.7f, 1.05f};
    std::vector<std::uint8_t> chain;
    // Using i as the parent works because these are the builder's first bones: bone i gets the id
    // i + 1, so i is the id of the one before, and 0 is the root.
    for (std::size_t i = 0; i < joints.size(); ++i)
        chain.push_back(b.AddBone(static_cast<std::uint8_t>(i), {0, joints[i] - (i == 0 ? 0.0f : joints[i - 1]), 0},
                                  "Stem" + std::to_string(i + 1)));
    const SkinRule skin = ChainSkin(joints, chain, 1);
    // Four broad ruffled blades from one holdfast, each with a float at its foot.
    for (int blade = 0; blade < 4; ++blade) {
        // A step of 1.6 radians, a little over a quarter turn, spreads the four blades round the
        // stem, and each is 0.2 shorter than the last, from 1.45 down to 0.85.
        const float yaw = 1.6f * static_cast<float>(blade);
        const float height = 1.45f - 0.2f * static_cast<float>(blade);
        const VEC3 out{std::cos(yaw), 0.0f, std::sin(yaw)};
        // This lies in the ground plane at right angles to the blade's outward direction, so it
        // carries the width.
        const VEC3 across{-out.z, 0.0f, out.x};
        SURFACE s = Grid(4, 16, [=](float u, float v) {
            const float y = 0.08f + (height - 0.08f) * v;
            // The sine opens the blade from a narrow foot and closes it again. The min stops it at
            // pi, reached near v = 0.9, as beyond that the sine would turn negative; the last
            // stretch is a strip with a half width of 0.012.
            const float width = 0.12f * std::sin(PI * std::min(1.0f, v * 1.05f + 0.06f)) + 0.012f;
            const float x = (u - 0.5f) * 2.0f * width;
            // The last factor is zero on the midline and 1 at both edges, so only the borders
            // ruffle.
            const float ruffle = 0.02f * std::sin(y * 22.0f + x * 30.0f) * std::fabs(u - 0.5f) * 2.0f;
            const float lean = 0.05f + 0.12f * std::sin(v * 2.2f + static_cast<float>(blade));
            return out * lean + across * x + VEC3{0, y, 0} + out * (ruffle + 0.03f * v * std::sin(v * 9.0f));
        });
        // The blade is a sheet, so it is doubled and added as not closed. All the parts take the
        // same skin rule and bend together.
        b.Add(DoubleSided(s), skin, false);
        b.Add(Transformed(Ellipsoid({0.035f, 0.05f, 0.035f}, 8, 5), At(out * 0.05f + VEC3{0, 0.08f, 0})), skin);
    }
    b.Add(Stone({0.1f, 0.06f, 0.1f}, 91, 0.2f, 0.0f, {0, 0.02f, 0}, 10, 6), skin);

    // The bone count is read here, so the animation has to follow the last AddBone.
    b.AddAnimation(Cycle("Sway", 3.0f, 24, b.BoneCount(), [](std::size_t bone, float p) {
        // The turn grows along the stem, 0.04 for bone 0 and 0.22 for bone 3, and each bone is 0.1
        // further on in phase, so the sway travels instead of rocking the plant as one piece.
        const float amount = 0.04f + 0.06f * static_cast<float>(bone);
        return TurnKey(common::Normalize({0.8f, 0.0f, 0.6f}), amount * Wave(p, 0.1f * static_cast<float>(bone)));
    }));
    return std::move(b).Finish("Kelp");
}

MESH_DATA MakeAnemone()
{
    MeshBuilder b;
    const std::uint8_t base = b.AddBone(0, {0, 0.0f, 0}, "Base");
    const std::uint8_t crown = b.AddBone(base, {0, 0.22f, 0}, "Crown");
    const std::uint8_t tips = b.AddBone(crown, {0, 0.18f, 0}, "Tips");
    // The joint heights are the sums of the bones' offsets, 0.22 and 0.22 + 0.18 = 0.4. Move a
    // bone and this list must change with it.
    const SkinRule skin = ChainSkin({0.0f, 0.22f, 0.4f}, {base, crown, tips}, 1);
    b.Add(Lathe(SmoothProfile({{0.0f, -0.02f},
                               {0.24f, -0.02f},
                               {0.2f, 0.06f},
                               {0.16f, 0.16f},
                               {0.22f, 0.25f},
                               {0.18f, 0.28f},
                               {0.0f, 0.26f}},
                              2),
                16),
          skin);
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 14; ++i) {
            // The inner ring is turned by half a step, so its tentacles stand in the gaps of the
            // outer one.
            const float a = 2.0f * PI * (static_cast<float>(i) + 0.5f * ring) / 14.0f;
            const float r0 = ring == 0 ? 0.17f : 0.1f;
            const float spread = ring == 0 ? 0.28f : 0.15f;
            std::vector<VEC3> path;
            for (int k = 0; k <= 5; ++k) {
                const float t = static_cast<float>(k) / 5.0f;
                const float r = r0 + spread * t;
                // The angle enters the phase, so neighbouring tentacles curl differently; the bend
                // stays within 0.05 radians.
                const float curl = 0.05f * std::sin(t * 3.0f + a);
                // The squared term acts only on the outer ring, which arches over and ends at 0.25
                // + 0.3 - 0.12 = 0.43. The inner ring rises straight to 0.5. Both start at 0.25,
                // within the crown's rim.
                path.push_back({r * std::cos(a + curl), 0.25f + (0.3f - 0.05f * ring) * t - 0.12f * t * t * (1 - ring),
                                r * std::sin(a + curl)});
            }
            b.Add(Tube(path, Taper(path.size(), 0.028f, 0.01f), 4), skin);
        }
    b.AddAnimation(Cycle("Sway", 2.4f, 16, b.BoneCount(), [](std::size_t bone, float p) {
        // Bone 0 rests, which keeps the foot still on the ground while the others turn.
        if (bone == 0)
            return RestKey();
        MESH_KEY key = TurnKey(common::Normalize({1.0f, 0.0f, 0.4f}), 0.12f * Wave(p, 0.2f * static_cast<float>(bone)));
        // The size swings about 1 with the same phase for both moving bones, so they swell
        // together like breathing.
        key.Scale = 1.0f + 0.04f * Wave(p, 0.1f);
        return key;
    }));
    return std::move(b).Finish("Anemone");
}

} // namespace

// Each name matches the one its maker passes to Finish, where it also becomes the subset's name
// and, with .png added, its second name. A new obstacle appears in the catalog once it is listed
// here.
std::vector<MESH_RECIPE> ObstacleRecipes()
{
    return {{"Rock1", MakeRock1},
            {"Rock2", MakeRock2},
            {"Boulder", MakeBoulder},
            {"CoralBranch", MakeCoralBranch},
            {"CoralFan", MakeCoralFan},
            {"CoralBrain", MakeCoralBrain},
            {"WreckHull", MakeWreckHull},
            {"WreckMast", MakeWreckMast},
            {"Barrel", MakeBarrel},
            {"Pillar", MakePillar},
            {"PillarBroken", MakePillarBroken},
            {"Arch", MakeArch},
            {"IceSpire", MakeIceSpire},
            {"IceBlock", MakeIceBlock},
            {"Vent", MakeVent},
            {"LavaRock", MakeLavaRock},
            {"Kelp", MakeKelp},
            {"Anemone", MakeAnemone}};
}

} // namespace meshgen

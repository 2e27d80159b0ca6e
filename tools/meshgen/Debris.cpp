// Small things strewn over the sea floor, 0.1 to 0.3 units, lying on y = 0.
// Hundreds lie in a level and each is a few pixels across, so they are coarse.
#include <algorithm>
#include <cmath>

#include "tools/meshgen/MeshBuilder.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/Shapes.hpp"

namespace meshgen {

using common::VEC2;
using common::VEC3;

namespace {

// Builds six small still meshes: each function shapes its surfaces from formulas or outlines, adds
// them to a builder without bones or animations, and ends with Finish. Flat outlines are drawn in
// the xy plane and then tipped over to lie on the floor. The varied looks come from fixed formulas
// and fixed noise seeds. DebrisRecipes lists the functions by name for a caller to run.
common::MATRIX At(const VEC3& p)
{
    return Placement({1, 1, 1}, {0, 0, 0}, p);
}

MESH_DATA MakeShell()
{
    MeshBuilder b;
    // A ribbed scallop: a domed fan over a flatter underside.
    for (float side : {1.0f, -0.35f}) {
        // side scales the height: 1 gives the dome, and -0.35 turns the same formula over and
        // flattens it. At u = 0.5, v = 0 the top is at 0.005 + 0.045 = 0.05 and the underside at
        // about -0.011. The underside gets a coarser grid.
        b.Add(DoubleSided(Grid(
                  side > 0.0f ? 12 : 8, side > 0.0f ? 4 : 2,
                  [=](float u, float v) {
                      // The fan opens from -18 to 198 degrees, a little more than a half circle.
                      const float a = PI * (-0.1f + 1.2f * u);
                      const float r = 0.12f * v * (1.0f + 0.05f * std::fabs(std::sin(a * 7.0f)));
                      const float rib = 0.006f * std::cos(a * 14.0f) * v;
                      const float dome = 0.045f * (1.0f - v * v) * std::sin(std::clamp(u, 0.0f, 1.0f) * PI);
                      return VEC3{r * std::cos(a), 0.005f + side * (dome + rib + 0.01f * v), r * std::sin(a) - 0.04f};
                  })),
              nullptr, false);
    }
    b.Add(Transformed(Ellipsoid({0.03f, 0.015f, 0.02f}, 6, 3), At({0, 0.008f, -0.05f})));
    return std::move(b).Finish("Shell");
}

MESH_DATA MakePebble()
{
    MeshBuilder b;
    for (int i = 0; i < 3; ++i) {
        // The stones shrink to 1, 0.72 and 0.44. The height of each centre shrinks with them and
        // stays just below the half height (0.035 against 0.04), so each one sits slightly in the
        // floor. A different noise seed gives each its own dents.
        const float s = 1.0f - 0.28f * static_cast<float>(i);
        const VEC3 at{0.07f * static_cast<float>(i) - 0.05f, 0.035f * s, 0.06f * static_cast<float>(i % 2) - 0.03f};
        b.Add(Transformed(Ellipsoid({0.07f * s, 0.04f * s, 0.055f * s}, 8, 5,
                                    [=](const VEC3& d) { return 1.0f + 0.08f * Noise3(d * 1.5f, 100 + i); }),
                          Placement({1, 1, 1}, {1.3f * static_cast<float>(i), 0, 0}, at)));
    }
    return std::move(b).Finish("Pebble");
}

MESH_DATA MakeWeed()
{
    MeshBuilder b;
    for (int i = 0; i < 6; ++i) {
        // Six steps of 1.05 radians make about one full turn, so the blades lean out all round.
        const float yaw = 1.05f * static_cast<float>(i);
        const float height = 0.22f + 0.08f * std::sin(static_cast<float>(i) * 2.3f);
        b.Add(DoubleSided(Grid(1, 6,
                               [=](float u, float v) {
                                   const float w = 0.018f * (1.0f - v);
                                   // Squaring v keeps the root in place and bends mostly the tip,
                                   // at right angles to the blade's width.
                                   const float bend = 0.08f * v * v;
                                   const float x = (u - 0.5f) * 2.0f * w;
                                   return VEC3{x * std::cos(yaw) + bend * std::sin(yaw), height * v,
                                               -x * std::sin(yaw) + bend * std::cos(yaw)};
                               })),
              nullptr, false);
    }
    return std::move(b).Finish("Weed");
}

MESH_DATA MakeStarfish()
{
    MeshBuilder b;
    std::vector<VEC2> star;
    for (int i = 0; i < 30; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 30.0f;
        // The cosine's absolute value peaks five times a turn, giving arms of radius 0.145 with
        // 0.045 between them. Arms are 72 degrees apart and points 12, so 30 points hit each tip
        // and notch exactly; another count could blunt them.
        const float arm = std::pow(std::fabs(std::cos(2.5f * a)), 3.0f);
        const float r = 0.045f + 0.1f * arm;
        star.push_back({r * std::cos(a + PI / 2.0f), r * std::sin(a + PI / 2.0f)});
    }
    SURFACE s = Displaced(Extrude(star, {0, 0}, 0.03f, 0.012f), [](const VEC3& p) {
        // Thickens the middle 2.2 times, fading to no change at radius 0.14.
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        return VEC3{p.x, p.y, p.z * (1.0f + 1.2f * std::max(0.0f, 1.0f - r / 0.14f))};
    });
    b.Add(Transformed(s, Placement({1, 1, 1}, {0.3f, PI / 2.0f, 0}, {0, 0.02f, 0})));
    return std::move(b).Finish("Starfish");
}

MESH_DATA MakePlank()
{
    MeshBuilder b;
    // A board with a splintered end.
    std::vector<VEC2> outline;
    // The four loops walk once round the board: near edge, broken end, far edge, square end. Each
    // starts one step past the last point, so no corner is doubled.
    for (int i = 0; i <= 8; ++i)
        outline.push_back({-0.15f + 0.3f * static_cast<float>(i) / 8.0f, -0.04f});
    for (int i = 1; i <= 4; ++i)
        outline.push_back(
            {0.15f + 0.04f * Noise3({static_cast<float>(i), 0, 0}, 110) + 0.02f * static_cast<float>(i % 2),
             -0.04f + 0.02f * static_cast<float>(i)});
    for (int i = 8; i >= 0; --i)
        outline.push_back({-0.15f + 0.3f * static_cast<float>(i) / 8.0f, 0.04f});
    // Stops at y -0.02, because the next point would be the first one again.
    for (int i = 1; i <= 3; ++i)
        outline.push_back({-0.15f, 0.04f - 0.02f * static_cast<float>(i)});
    b.Add(Transformed(Extrude(outline, {0, 0}, 0.03f, 0.006f),
                      Placement({1, 1, 1}, {0.6f, PI / 2.0f, 0.05f}, {0, 0.02f, 0})),
          nullptr, true, 0.5f);
    return std::move(b).Finish("Plank");
}

MESH_DATA MakeUrchin()
{
    MeshBuilder b;
    b.Add(Transformed(Ellipsoid({0.07f, 0.055f, 0.07f}, 10, 6), At({0, 0.045f, 0})));
    for (const VEC3& d : SpreadDirections(24)) {
        // Leaves out spines more than 30 degrees below level, which would run into the floor.
        if (d.y < -0.5f)
            continue;
        // The roots lie just inside the shell, at 0.065 against its radius of 0.07, so no gap
        // shows.
        const VEC3 base{d.x * 0.065f, 0.045f + d.y * 0.05f, d.z * 0.065f};
        b.Add(Transformed(Cone(0.008f, 0.09f, 3), Orient(d, 1.0f, base)));
    }
    return std::move(b).Finish("Urchin");
}

} // namespace

std::vector<MESH_RECIPE> DebrisRecipes()
{
    return {{"Shell", MakeShell},       {"Pebble", MakePebble}, {"Weed", MakeWeed},
            {"Starfish", MakeStarfish}, {"Plank", MakePlank},   {"Urchin", MakeUrchin}};
}

} // namespace meshgen

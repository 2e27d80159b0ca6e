// Every mesh of the catalog written and read back through the game's reader:
// it loads, has sensible counts, normals and texture coordinates, fits the size
// of its kind, and its animations loop and keep it in one piece.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MathVector.hpp"
#include "game/res/QMeshReader.hpp"
#include "game/res/QMeshSkinning.hpp"
#include "tools/meshgen/MeshCatalog.hpp"
#include "tools/meshgen/QMeshWriter.hpp"

namespace {

using common::VEC3;

// The skinning buffer's limit.
constexpr std::uint32_t MAX_SKINNED_VERTICES = 16384;

// A box along the axes, given by its lowest and highest corner.
struct BOUNDS {
    VEC3 Min, Max;
};

enum class KIND { CREATURE, ITEM, OVERLAY, DEBRIS, OBSTACLE };

// A name in none of the sets counts as an obstacle. A new creature, item, overlay or debris mesh
// must be added here, or it is measured against the obstacle box and budget.
KIND KindOf(const std::string& name)
{
    static const std::set<std::string> creatures{"Hero", "Crab", "Eel", "Puffer", "Jelly", "Angler"};
    static const std::set<std::string> items{"Point", "ExtraPoint", "Shield", "Attack", "Speed",
                                             "Time",  "Artifact",   "Freeze", "Life"};
    static const std::set<std::string> overlays{"Bubble", "Frozen", "Teleport"};
    static const std::set<std::string> debris{"Shell", "Pebble", "Weed", "Starfish", "Plank", "Urchin"};
    if (creatures.count(name) != 0)
        return KIND::CREATURE;
    if (items.count(name) != 0)
        return KIND::ITEM;
    if (overlays.count(name) != 0)
        return KIND::OVERLAY;
    if (debris.count(name) != 0)
        return KIND::DEBRIS;
    return KIND::OBSTACLE;
}

// One grid cell is 1 x 1; creatures and items fit in about 0.8 units around
// the origin, overlays cover a unit, obstacles stand on the ground in their
// cell, debris is small.
BOUNDS BoundsOf(const std::string& name)
{
    switch (KindOf(name)) {
    case KIND::CREATURE:
    case KIND::ITEM: return {{-0.48f, -0.48f, -0.48f}, {0.48f, 0.48f, 0.48f}};
    case KIND::OVERLAY: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    case KIND::DEBRIS: return {{-0.18f, -0.03f, -0.18f}, {0.18f, 0.35f, 0.18f}};
    // Obstacles leave the switch for the return below it, so every path gives a box.
    case KIND::OBSTACLE: break;
    }
    return {{-0.62f, -0.1f, -0.62f}, {0.62f, 1.5f, 0.62f}};
}

// The software renderer's frame holds a few hundred thousand triangles, so a
// mesh gets fewer the more often a level repeats it: a point lies in every
// free cell and debris by the hundred, obstacles make the walls, the swaying
// ones stand alone, the creatures and power-ups are a handful at a time.
std::uint32_t TriangleBudgetOf(const std::string& name)
{
    // Names with a budget of their own come before the kinds. Point would otherwise get the 4000
    // of an item, and Kelp and Anemone the 1200 of an obstacle.
    if (name == "Point")
        return 300;
    if (name == "Kelp" || name == "Anemone")
        return 2500;
    switch (KindOf(name)) {
    case KIND::DEBRIS: return 500;
    case KIND::OBSTACLE: return 1200;
    case KIND::OVERLAY: return 1400;
    case KIND::CREATURE:
    case KIND::ITEM: break;
    }
    return 4000;
}

// The slack widens the box on every side: with 0.1, a creature's limit of 0.48 becomes 0.58. A NaN
// coordinate fails every comparison, so it counts as outside.
bool Inside(const VEC3& p, const BOUNDS& b, float slack)
{
    return p.x >= b.Min.x - slack && p.y >= b.Min.y - slack && p.z >= b.Min.z - slack && p.x <= b.Max.x + slack &&
           p.y <= b.Max.y + slack && p.z <= b.Max.z + slack;
}

// The vertices are raw bytes, VertexSize apart, with the position first in both layouts. Copying
// avoids reading floats through a pointer of another type. The index is not checked, so it must be
// below the vertex count.
VEC3 PositionOf(const res::QMESH_CONTENTS& mesh, std::uint32_t v)
{
    VEC3 p;
    std::memcpy(&p, mesh.Vertices.data() + v * mesh.VertexSize, sizeof p);
    return p;
}

VEC3 NormalOf(const res::QMESH_CONTENTS& mesh, std::uint32_t v)
{
    VEC3 n;
    // A plain vertex has its normal right after the three floats of the position, at byte 12. A
    // skinned one has other data to carry, so its offset comes from the reader's constants.
    const std::uint32_t at = mesh.Header.IsSkinned() ? res::QMESH_SKINNED_NORMAL_OFFSET : 12;
    std::memcpy(&n, mesh.Vertices.data() + v * mesh.VertexSize + at, sizeof n);
    return n;
}

common::VEC2 UvOf(const res::QMESH_CONTENTS& mesh, std::uint32_t v)
{
    common::VEC2 uv;
    // In a plain vertex, position and normal take 12 bytes each, which puts the texture
    // coordinates at 24.
    const std::uint32_t at = mesh.Header.IsSkinned() ? res::QMESH_SKINNED_TEXTURE_OFFSET : 24;
    std::memcpy(&uv, mesh.Vertices.data() + v * mesh.VertexSize + at, sizeof uv);
    return uv;
}

// An exception from the reader passes through to the caller, where the loading test turns it into
// a failure.
res::QMESH_CONTENTS ReadBack(const std::vector<unsigned char>& bytes)
{
    res::QMESH_CONTENTS mesh;
    res::QMeshReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())).Read(mesh);
    return mesh;
}

} // namespace

namespace meshgen {

// Names the mesh in failure messages.
void PrintTo(const MESH_RECIPE& recipe, std::ostream* out)
{
    *out << recipe.Name;
}

} // namespace meshgen

namespace {

class MeshCatalogTest : public testing::TestWithParam<meshgen::MESH_RECIPE> {};

// Builds the mesh, writes it to bytes in memory and reads those back, so the checks see what the
// game would load and not what the recipe made.
TEST_P(MeshCatalogTest, LoadsThroughTheGameReaderWithSoundGeometry)
{
    const std::string name = GetParam().Name;
    const std::vector<unsigned char> bytes = meshgen::QMeshWriter::Write(GetParam().Make());
    res::QMESH_CONTENTS mesh;
    ASSERT_NO_THROW(mesh = ReadBack(bytes));
    const res::QMESH_HEADER& h = mesh.Header;

    EXPECT_GE(h.VertexCount, 150u);
    EXPECT_LE(h.VertexCount, 8000u);
    if (h.IsSkinned()) {
        EXPECT_LT(h.VertexCount, MAX_SKINNED_VERTICES);
    }
    // The whole mesh is one subset, so its counts must equal those of the header.
    ASSERT_EQ(mesh.Subsets.size(), 1u);
    EXPECT_EQ(mesh.Subsets[0]->TriangleCount, h.TriangleCount);
    EXPECT_EQ(mesh.Subsets[0]->VertexCount, h.VertexCount);
    // Widens the name letter by letter, which is enough for plain ASCII names.
    EXPECT_EQ(mesh.Subsets[0]->FirstName, std::wstring(name.begin(), name.end()));

    const BOUNDS bounds = BoundsOf(name);
    float farthest = 0.0f;
    for (std::uint32_t v = 0; v < h.VertexCount; ++v) {
        const VEC3 p = PositionOf(mesh, v);
        farthest = std::max(farthest, common::Length(p));
        // These stop at the first bad vertex; a broken mesh would otherwise report thousands.
        ASSERT_TRUE(Inside(p, bounds, 0.0f)) << "vertex " << v << " at " << p.x << ", " << p.y << ", " << p.z;
        ASSERT_NEAR(common::Length(NormalOf(mesh, v)), 1.0f, 1e-3f) << "vertex " << v;
        const common::VEC2 uv = UvOf(mesh, v);
        ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << "vertex " << v;
    }
    EXPECT_GE(h.Radius, farthest);
    // The radius must reach the farthest vertex without being much larger. Skinned meshes get a
    // fifth more, because their poses move vertices beyond the rest position: a farthest vertex at
    // 0.5 allows about 0.6, but only about 0.50005 for a plain mesh.
    EXPECT_LE(h.Radius, farthest * (h.IsSkinned() ? 1.2001f : 1.0001f));

    // The winding and the normals agree, so culling keeps the faces that are lit.
    double agreeing = 0.0, total = 0.0;
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
        const VEC3 a = PositionOf(mesh, mesh.Indices[t]), b = PositionOf(mesh, mesh.Indices[t + 1]),
                   c = PositionOf(mesh, mesh.Indices[t + 2]);
        // The cross product points to the side the winding makes the front, and its length is
        // twice the triangle's area. The factor of two does not matter, as both sums carry it.
        const VEC3 face = common::Cross(b - a, c - a);
        const VEC3 normals =
            NormalOf(mesh, mesh.Indices[t]) + NormalOf(mesh, mesh.Indices[t + 1]) + NormalOf(mesh, mesh.Indices[t + 2]);
        const double area = common::Length(face);
        total += area;
        if (common::Dot(face, normals) > 0.0f)
            agreeing += area;
    }
    // Weighted by area, so a few tiny triangles at a tip or a seam may disagree while a large face
    // turned the wrong way fails.
    EXPECT_GT(agreeing, total * 0.97) << name;
}

TEST_P(MeshCatalogTest, KeepsToTheTriangleBudgetOfItsKindWithNoneWasted)
{
    const std::string name = GetParam().Name;
    const res::QMESH_CONTENTS mesh = ReadBack(meshgen::QMeshWriter::Write(GetParam().Make()));
    EXPECT_LE(mesh.Header.TriangleCount, TriangleBudgetOf(name));
    // None of them is spent on a triangle with two corners in one place.
    for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
        const VEC3 a = PositionOf(mesh, mesh.Indices[t]), b = PositionOf(mesh, mesh.Indices[t + 1]),
                   c = PositionOf(mesh, mesh.Indices[t + 2]);
        ASSERT_TRUE(a != b && b != c && c != a) << "triangle " << t / 3;
    }
}

TEST_P(MeshCatalogTest, AnimationsLoopSeamlesslyAndKeepTheMeshTogether)
{
    const std::string name = GetParam().Name;
    const res::QMESH_CONTENTS mesh = ReadBack(meshgen::QMeshWriter::Write(GetParam().Make()));
    // A mesh without a skin has no bones to move, so it must carry no animations, and the rest of
    // the test does not apply.
    if (!mesh.Header.IsSkinned()) {
        EXPECT_TRUE(mesh.Animations.empty());
        return;
    }
    ASSERT_GE(mesh.Animations.size(), 1u);
    // Depends on the bones alone, so one result serves all the animations.
    const std::vector<common::MATRIX> inverseBind = res::ComputeInverseBindMatrices(mesh.Bones);
    for (const SharedPtr<res::QMESH_ANIMATION>& animation : mesh.Animations) {
        // The first and last keyframes are equal, so there must be at least one more between them
        // for anything to move.
        ASSERT_GE(animation->Keyframes.size(), 3u);
        EXPECT_GT(animation->Duration, 0.0f);
        EXPECT_EQ(animation->Keyframes.front().Time, 0.0f);
        EXPECT_EQ(animation->Keyframes.back().Time, animation->Duration);
        const std::vector<res::QMESH_KEY>& first = animation->Keyframes.front().Keys;
        const std::vector<res::QMESH_KEY>& last = animation->Keyframes.back().Keys;
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(first.size(), last.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            // Exact equality, because playback jumps from the last keyframe to the first and a
            // difference would show as a jerk. The message counts from one: key 0 is reported as
            // bone 1.
            EXPECT_EQ(first[k].Position, last[k].Position) << "bone " << k + 1;
            EXPECT_EQ(first[k].Rotation, last[k].Rotation) << "bone " << k + 1;
            EXPECT_EQ(first[k].Scale, last[k].Scale) << "bone " << k + 1;
        }
        // Every pose stays near the cell the mesh was made for.
        std::vector<res::QMESH_SKINNED_VERTEX> posed(mesh.Header.VertexCount);
        common::MATRIX matrices[res::QMESH_MAX_MATRICES];
        // The end of the animation is left out, since its keys were just shown to equal those at
        // 0.
        for (float part : {0.0f, 0.25f, 0.5f, 0.75f}) {
            res::ComputeSkinMatrices(mesh.Bones, inverseBind, *animation, animation->Duration * part, nullptr, 0.0f,
                                     0.0f, matrices);
            // Each pose is computed from the unposed vertices and overwrites the previous one, so
            // nothing adds up from part to part.
            res::SkinVertices(mesh.Vertices.data(), mesh.VertexSize, mesh.Header.VertexCount, matrices, posed.data());
            for (const res::QMESH_SKINNED_VERTEX& v : posed) {
                ASSERT_TRUE(Inside(v.Position, BoundsOf(name), 0.1f))
                    << "at " << part << ": " << v.Position.x << ", " << v.Position.y << ", " << v.Position.z;
                // The culling sphere holds every pose.
                ASSERT_LE(common::Length(v.Position), mesh.Header.Radius) << "at " << part;
            }
        }
    }
}

// The mesh name becomes part of the test name. GoogleTest requires these to be unique and made of
// letters and digits, so the names in the catalog must be too.
INSTANTIATE_TEST_SUITE_P(Catalog, MeshCatalogTest, testing::ValuesIn(meshgen::MeshCatalog()),
                         [](const testing::TestParamInfo<meshgen::MESH_RECIPE>& info) { return info.param.Name; });

TEST(MeshCatalog, HoldsEveryMeshTheGameDataNamesAndTheCreaturesAreAnimated)
{
    std::vector<std::string> expected;
    // The names come as one comma-separated list from the build: "Hero,Crab" gives two entries.
    std::stringstream list(MESH_NAMES);
    for (std::string name; std::getline(list, name, ',');)
        expected.push_back(name);
    std::vector<std::string> names;
    for (const meshgen::MESH_RECIPE& recipe : meshgen::MeshCatalog())
        names.push_back(recipe.Name);
    // Compares whole lists, so a missing, extra or repeated mesh fails, and so does a different
    // order.
    EXPECT_EQ(names, expected);

    for (const char* animated : {"Hero", "Crab", "Eel", "Puffer", "Jelly", "Angler", "Kelp", "Anemone"}) {
        // The iterators come from separate calls, so this relies on MeshCatalog giving the same
        // container each time.
        const auto recipe = std::find_if(meshgen::MeshCatalog().begin(), meshgen::MeshCatalog().end(),
                                         [&](const meshgen::MESH_RECIPE& r) { return r.Name == animated; });
        // Has to stop the test, because the iterator is dereferenced next.
        ASSERT_NE(recipe, meshgen::MeshCatalog().end()) << animated;
        // Looks at the mesh as the recipe makes it, without writing and reading it back.
        const meshgen::MESH_DATA mesh = recipe->Make();
        EXPECT_TRUE(mesh.Skinned) << animated;
        // A single bone could only move the mesh as a whole; bending it takes two or more.
        EXPECT_GE(mesh.Bones.size(), 2u) << animated;
        EXPECT_FALSE(mesh.Animations.empty()) << animated;
    }
}

} // namespace

// The writer against the game's reader: every field comes back as written, and
// meshes the format cannot hold are refused instead of written damaged.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/res/QMeshReader.hpp"
#include "tests/game/ErrorMessages.hpp"
#include "tools/meshgen/QMeshWriter.hpp"

namespace {

using meshgen::MESH_DATA;

// Two bones, one animation of two keyframes, three vertices.
MESH_DATA SmallSkinnedMesh()
{
    MESH_DATA mesh;
    mesh.Skinned = true;
    // The two integers before the weight are bone bytes. They count from 1, since the reader puts
    // a bone of its own at index 0: 1 is Root, 2 is Tip.
    mesh.Vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}, 1, 2, 0.25f},
                     {{1, 0, 0}, {0, 1, 0}, {1, 0}, 2, 0, 1.0f},
                     {{0, 0, -2}, {0, 0, 1}, {0.5f, 1}, 0, 1, 0.5f}};
    mesh.Indices = {0, 1, 2};
    mesh.Subsets = {{0, 1, 0, 3, "Body", "Body.png"}};
    // Parent ids use the same numbering: Root has parent 0 and Tip has parent 1. A parent has to
    // come before its bone.
    mesh.Bones = {{0, {0, 0, 1}, "Root"}, {1, {0, 2, 0}, "Tip"}};
    const meshgen::MESH_KEY rest{{0, 0, 0}, {0, 0, 0, 1}, 1};
    // The rotation has unit length (0.36 + 0.64 = 1), and the position's components all differ, so
    // swapped fields would show.
    const meshgen::MESH_KEY moved{{1, 2, 3}, {0, 0.6f, 0, 0.8f}, 1.5f};
    mesh.Animations = {{"Swim", 2.0f, {{0.0f, {rest, rest}}, {2.0f, {moved, rest}}}}};
    return mesh;
}

TEST(QMeshWriter, WritesWhatTheReaderReads)
{
    const MESH_DATA mesh = SmallSkinnedMesh();
    const std::vector<unsigned char> bytes = meshgen::QMeshWriter::Write(mesh);
    res::QMESH_CONTENTS read;
    res::QMeshReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())).Read(read);

    EXPECT_TRUE(read.Header.IsSkinned());
    EXPECT_FALSE(read.Header.HasExtraVectors());
    // Eight floats of position, normal and texture coordinates take 32 bytes; the weight and the
    // bone bytes bring a skinned vertex to 40.
    EXPECT_EQ(read.VertexSize, 40u);
    EXPECT_EQ(read.Header.VertexCount, 3u);
    EXPECT_EQ(read.Header.TriangleCount, 1u);
    // The farthest vertex, (0, 0, -2), lies 2 from the origin. A skinned mesh gets a fifth more,
    // 2.4, while the box below stays tight around the vertices.
    EXPECT_FLOAT_EQ(read.Header.Radius, 2.0f * 1.2f);
    EXPECT_EQ(read.Header.Box, (common::AABB{{0, 0, -2}, {1, 0, 0}}));
    EXPECT_EQ(read.Indices, (std::vector<std::uint16_t>{0, 1, 2}));
    const unsigned char* second = read.Vertices.data() + read.VertexSize;
    EXPECT_EQ(second[res::QMESH_SKINNED_INDICES_OFFSET], 2);
    float weight = 0.0f;
    // The weight lies inside a byte array, so it is copied out rather than read through a float
    // pointer. 0.25 is exact in binary, which allows the exact comparison.
    std::memcpy(&weight, read.Vertices.data() + res::QMESH_SKINNED_WEIGHT_OFFSET, sizeof weight);
    EXPECT_EQ(weight, 0.25f);

    ASSERT_EQ(read.Subsets.size(), 1u);
    EXPECT_EQ(read.Subsets[0]->FirstName, L"Body");
    EXPECT_EQ(read.Subsets[0]->SecondName, L"Body.png");
    // Two bones were written; the third is the reader's own at index 0, so written bone i comes
    // back at i + 1.
    ASSERT_EQ(read.Bones.size(), 3u);
    EXPECT_EQ(read.Bones[2]->ParentId, 1u);
    EXPECT_EQ(read.Bones[2]->Name, L"Tip");
    // The last row of the matrix holds the translation, so this is the z of Root's offset (0, 0,
    // 1).
    EXPECT_EQ(read.Bones[1]->Local.m[3][2], 1.0f);
    // The input names parents only; the child lists have to be worked out from them.
    EXPECT_EQ(read.Bones[1]->ChildIds, (std::vector<std::uint16_t>{2}));
    ASSERT_EQ(read.Animations.size(), 1u);
    const res::QMESH_ANIMATION& animation = *read.Animations[0];
    EXPECT_EQ(animation.Name, L"Swim");
    EXPECT_EQ(animation.Duration, 2.0f);
    ASSERT_EQ(animation.Keyframes.size(), 2u);
    EXPECT_EQ(animation.Keyframes[1].Keys[0].Position, (common::VEC3{1, 2, 3}));
    EXPECT_EQ(animation.Keyframes[1].Keys[0].Rotation, (common::QUATERNION{0, 0.6f, 0, 0.8f}));
    EXPECT_EQ(animation.Keyframes[1].Keys[0].Scale, 1.5f);
}

TEST(QMeshWriter, AnUnskinnedMeshHasThePlainLayoutAndNoBones)
{
    MESH_DATA mesh = SmallSkinnedMesh();
    // The bones, the animation and the vertices' bone bytes stay in the input, so the flag alone
    // must make the writer leave them out.
    mesh.Skinned = false;
    const std::vector<unsigned char> bytes = meshgen::QMeshWriter::Write(mesh);
    res::QMESH_CONTENTS read;
    res::QMeshReader(bytes.data(), static_cast<std::uint32_t>(bytes.size())).Read(read);
    EXPECT_EQ(read.VertexSize, 32u);
    EXPECT_EQ(read.Header.BoneCount, 0u);
    EXPECT_EQ(read.Header.AnimationCount, 0u);
    EXPECT_TRUE(read.Bones.empty());
    EXPECT_FLOAT_EQ(read.Header.Radius, 2.0f);
}

TEST(QMeshWriter, RefusesMeshesTheFormatCannotHold)
{
    // Each case spoils one thing in an otherwise valid mesh. Several sit just past a limit: index
    // 3 with vertices 0 to 2, bone byte 3 with two bones, a name of 256 bytes. Bone 0 given parent
    // 1 would be its own parent.
    const struct {
        const char* What;
        std::function<void(MESH_DATA&)> Damage;
    } cases[] = {
        {"an index past the vertices", [](MESH_DATA& m) { m.Indices[2] = 3; }},
        {"a partial triangle", [](MESH_DATA& m) { m.Indices.push_back(0); }},
        {"a bone byte past the bones", [](MESH_DATA& m) { m.Vertices[1].Bone0 = 3; }},
        {"a parent after its bone", [](MESH_DATA& m) { m.Bones[0].ParentId = 1; }},
        {"too many bones", [](MESH_DATA& m) { m.Bones.resize(32, m.Bones[0]); }},
        {"too many vertices", [](MESH_DATA& m) { m.Vertices.resize(0x10000, m.Vertices[0]); }},
        {"a keyframe without every key", [](MESH_DATA& m) { m.Animations[0].Keyframes[1].Keys.pop_back(); }},
        {"a name over 255 bytes", [](MESH_DATA& m) { m.Bones[1].Name.assign(256, 'x'); }},
    };
    for (const auto& c : cases) {
        // A new mesh for each case keeps one damage from hiding the next. An empty message list
        // means the writer accepted the mesh.
        MESH_DATA mesh = SmallSkinnedMesh();
        c.Damage(mesh);
        EXPECT_FALSE(gametest::ErrorMessages([&] { meshgen::QMeshWriter::Write(mesh); }).empty()) << c.What;
    }
}

} // namespace

/*
 * Checks that a mesh file is read into memory correctly and that damaged files are refused,
 * without a Direct3D device. A test describes a mesh with MeshFile, turns it into bytes, writes
 * them to a scratch file and loads that through QMesh; one test also hands bytes straight to
 * QMeshReader. Damage is done either to the description before writing or to the finished bytes,
 * and the first error line then tells which check caught it. A mesh has to be loaded or locked
 * before its contents are asked for. The remaining tests cover logging, definition text and the
 * conditions for skinning.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <d3d9.h>

#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/Tokenizer.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/QMeshReader.hpp"
#include "tests/game/res/MeshTestSupport.hpp"

namespace {

using meshtest::MeshFile;
using restest::ErrorLines;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class QMeshTest : public meshtest::MeshFixture {};

// The bytes of a section's records as the writer laid them out.
std::string SectionBytes(const std::string& file, const meshtest::LAYOUT& layout, meshtest::Section section,
                         std::size_t size)
{
    // The + 1 skips the mark byte at the start of the section. If fewer bytes are left than asked
    // for, substr returns a shorter string without an error, so a caller that relies on the size
    // has to check it.
    return file.substr(layout.Offsets[section] + 1, size);
}

// Compares two loaded meshes by value, taking some fields of each record rather than the whole of
// it. A failed ASSERT leaves this function only; the calling test goes on.
void ExpectSameContents(res::QMesh& a, res::QMesh& b)
{
    EXPECT_EQ(a.GetVertexFormat(), b.GetVertexFormat());
    EXPECT_EQ(a.GetHeader().VertexCount, b.GetHeader().VertexCount);
    // The sizes are asserted before each loop because the loop runs over the records of a and uses
    // the same index in b.
    ASSERT_EQ(a.GetSubsets().size(), b.GetSubsets().size());
    for (std::size_t i = 0; i < a.GetSubsets().size(); ++i) {
        EXPECT_EQ(a.GetSubsets()[i]->FirstName, b.GetSubsets()[i]->FirstName);
        EXPECT_EQ(a.GetSubsets()[i]->LowestVertex, b.GetSubsets()[i]->LowestVertex);
    }
    ASSERT_EQ(a.GetBones().size(), b.GetBones().size());
    for (std::size_t i = 0; i < a.GetBones().size(); ++i) {
        EXPECT_EQ(a.GetBones()[i]->Local, b.GetBones()[i]->Local);
        EXPECT_EQ(a.GetBones()[i]->ChildIds, b.GetBones()[i]->ChildIds);
    }
    ASSERT_EQ(a.GetAnimations().size(), b.GetAnimations().size());
    for (std::size_t i = 0; i < a.GetAnimations().size(); ++i) {
        const res::QMESH_ANIMATION& x = *a.GetAnimations()[i];
        const res::QMESH_ANIMATION& y = *b.GetAnimations()[i];
        EXPECT_EQ(x.Name, y.Name);
        ASSERT_EQ(x.Keyframes.size(), y.Keyframes.size());
        for (std::size_t k = 0; k < x.Keyframes.size(); ++k) {
            EXPECT_EQ(x.Keyframes[k].Time, y.Keyframes[k].Time);
            ASSERT_EQ(x.Keyframes[k].Keys.size(), y.Keyframes[k].Keys.size());
            for (std::size_t j = 0; j < x.Keyframes[k].Keys.size(); ++j)
                EXPECT_EQ(x.Keyframes[k].Keys[j].Rotation, y.Keyframes[k].Keys[j].Rotation);
        }
    }
    // Asking an unskinned mesh for its rest pose is an error, so the header is consulted first. A
    // null pointer then skips the loop below.
    const res::QMESH_SKINNED_VERTEX* va = a.GetHeader().IsSkinned() ? a.GetRestPoseVertices() : nullptr;
    const res::QMESH_SKINNED_VERTEX* vb = b.GetHeader().IsSkinned() ? b.GetRestPoseVertices() : nullptr;
    for (std::uint32_t v = 0; va != nullptr && v < a.GetHeader().VertexCount; ++v)
        EXPECT_EQ(va[v].Position, vb[v].Position);
}

TEST_F(QMeshTest, AnUnskinnedMeshKeepsEveryFieldOfItsFile)
{
    MeshFile file = meshtest::QuadMesh();
    // Without the skinned flag these are never read.
    file.BoneCount = 99;
    file.AnimationCount = 7;
    meshtest::LAYOUT layout;
    const std::string bytes = file.Bytes(&layout);
    res::QMesh* mesh = MakeMesh(bytes);
    // Before the load the vertex format is simply 0, while asking for the header raises an error.
    EXPECT_EQ(mesh->GetVertexFormat(), 0u);
    EXPECT_FALSE(ErrorLines([&] { mesh->GetHeader(); }).empty());
    mesh->Load();
    EXPECT_EQ(mesh->GetState(), res::Loaded);

    const res::QMESH_HEADER& header = mesh->GetHeader();
    EXPECT_EQ(std::string(header.Magic, 6), "ZKQMSH");
    EXPECT_EQ(std::string(header.Version, 2), "10");
    EXPECT_EQ(header.Flags, 0);
    EXPECT_EQ(header.VertexCount, 4);
    EXPECT_EQ(header.TriangleCount, 2);
    EXPECT_EQ(header.SubsetCount, 2);
    EXPECT_EQ(header.BoneCount, 99);
    EXPECT_EQ(header.AnimationCount, 7);
    EXPECT_EQ(header.Radius, 2.5f);
    EXPECT_EQ(header.Box, (common::AABB{{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}}));
    // The sections follow the 67 header bytes without gaps: vertices at 67, indices at 67 + 1 + 4
    // * 32 = 196, subsets at 196 + 1 + 6 * 2 = 209. The 1 is the mark byte of a section.
    EXPECT_EQ(header.VertexOffset, layout.Offsets[meshtest::VERTICES]);
    EXPECT_EQ(header.IndexOffset, layout.Offsets[meshtest::INDICES]);
    EXPECT_EQ(header.SubsetOffset, layout.Offsets[meshtest::SUBSETS]);
    // This offset lies far beyond the end of the file. The load succeeded all the same, so the
    // value is stored but not followed.
    EXPECT_EQ(header.BoneOffset, 0xFFFFFFF0u);
    EXPECT_EQ(header.AnimationOffset, 0xFFFFFFF0u);

    EXPECT_EQ(mesh->GetVertexFormat(), static_cast<std::uint32_t>(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1));
    // Position 12 bytes, normal 12 and one texture coordinate pair 8.
    EXPECT_EQ(mesh->GetVertexSize(), 32u);
    EXPECT_TRUE(mesh->GetBones().empty());
    EXPECT_TRUE(mesh->GetAnimations().empty());
    ASSERT_EQ(mesh->GetSubsets().size(), 2u);
    const res::QMESH_SUBSET& body = *mesh->GetSubsets()[0];
    EXPECT_EQ(body.FirstName, L"body");
    EXPECT_EQ(body.SecondName, L"skin.dds");
    EXPECT_EQ(body.FirstTriangle, 0);
    EXPECT_EQ(body.TriangleCount, 1);
    EXPECT_EQ(body.LowestVertex, 0);
    EXPECT_EQ(body.VertexCount, 3);
    const res::QMESH_SUBSET& fin = *mesh->GetSubsets()[1];
    EXPECT_EQ(fin.FirstName, L"fin");
    // An empty name is stored as a length byte of 0 and comes back as an empty string.
    EXPECT_EQ(fin.SecondName, L"");
    EXPECT_EQ(fin.FirstTriangle, 1);
    EXPECT_EQ(fin.VertexCount, 4);
    // No device: the mesh lives in memory only.
    EXPECT_EQ(mesh->GetIndexBuffer(), nullptr);
    EXPECT_EQ(mesh->GetVertexBuffer(), nullptr);
}

// Loads the same quad with each combination of the two flags. The sizes add up from the plain 32
// bytes: the extra vectors add 2 * 12, the weight and four bone bytes add 4 + 4, so both together
// make 64.
TEST_F(QMeshTest, TheFlagsChooseTheVertexLayout)
{
    // Texture coordinate sets 1 and 2 are widened to three floats to carry the extra vectors; set
    // 0 keeps its two floats for U and V.
    const DWORD extra = D3DFVF_TEX3 | D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2);
    // Two blend values follow the position: a float weight, and a last one that holds four bone
    // bytes instead of a float.
    const DWORD skinned = D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4;
    const struct {
        std::uint8_t Flags;
        DWORD Format;
        std::uint32_t Size;
    } cases[] = {
        {0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
        {res::QMESH_FLAG_EXTRA_VECTORS, D3DFVF_XYZ | D3DFVF_NORMAL | extra, 56},
        {res::QMESH_FLAG_SKINNED, skinned | D3DFVF_NORMAL | D3DFVF_TEX1, 40},
        {res::QMESH_FLAG_SKINNED | res::QMESH_FLAG_EXTRA_VECTORS, skinned | D3DFVF_NORMAL | extra, 64},
    };
    // Filled by the case without flags, which therefore has to stay ahead of the extra-vectors
    // case that compares against it.
    std::string plainVertices;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Flags));
        MeshFile file = meshtest::QuadMesh();
        // The quad has no bones, but its vertices keep the default bone bytes of 0, the root, so
        // it also loads with the skinned flag.
        file.Flags = c.Flags;
        meshtest::LAYOUT layout;
        const std::string bytes = file.Bytes(&layout);
        res::QMesh* mesh = MakeMesh(bytes);
        mesh->Load();
        EXPECT_EQ(mesh->GetVertexFormat(), c.Format);
        ASSERT_EQ(mesh->GetVertexSize(), c.Size);
        const std::string vertices = SectionBytes(bytes, layout, meshtest::VERTICES, 4 * c.Size);
        // Guards the substr in SectionBytes, which would quietly return less if the section were
        // shorter than four vertices.
        ASSERT_EQ(vertices.size(), 4 * c.Size);
        EXPECT_EQ(mesh->GetHeader().HasExtraVectors(), (c.Flags & res::QMESH_FLAG_EXTRA_VECTORS) != 0);
        if (c.Flags == 0)
            plainVertices = vertices;
        if (c.Flags == res::QMESH_FLAG_EXTRA_VECTORS) {
            // The extra vectors follow the 32 bytes that are drawn.
            for (int v = 0; v < 4; ++v)
                EXPECT_EQ(vertices.substr(v * 56, 32), plainVertices.substr(v * 32, 32));
            // Vertex 1 starts at byte 56 and its first extra vector 32 bytes later; QuadMesh sets
            // that x to 10 + 1 = 11. The bytes are copied with memcpy because a char buffer may
            // not be read through a float pointer.
            float extra1x;
            std::memcpy(&extra1x, vertices.data() + 56 + 32, 4);
            EXPECT_EQ(extra1x, 11.0f);
        }
    }
}

TEST_F(QMeshTest, ASkinnedMeshKeepsItsBonesAndAnimations)
{
    MeshFile file = meshtest::ChainMesh();
    // The fourth stored bone gets id 4. With parent 1 it gives the shoulder a second child next to
    // the elbow.
    file.Bones.push_back(meshtest::TranslatedBone(1, 0.5f, 0.0f, 0.0f, "thumb"));
    // The file stores no key count per keyframe, so a keyframe needs exactly one key per stored
    // bone. Without the added key the data after it would be read out of place.
    for (meshtest::ANIMATION& animation : file.Animations)
        for (meshtest::KEYFRAME& keyframe : animation.Keyframes)
            keyframe.Keys.push_back(meshtest::RestKey());
    // An entry off the diagonal tells rows from columns: a transposed matrix would show it in the
    // wrong place. Index 1 here is the bone with id 2, as ids start at 1 for stored bones.
    file.Bones[1].Rows[0][1] = 0.25f;
    res::QMesh* mesh = LoadMesh(file);

    EXPECT_EQ(mesh->GetVertexSize(), 40u);
    const auto& bones = mesh->GetBones();
    // The four stored bones and the root, which the file does not contain.
    ASSERT_EQ(bones.size(), 5u);
    const res::QMESH_BONE& root = *bones[0];
    // The root is its own parent, so a walk up the parent ids has to stop at id 0.
    EXPECT_EQ(root.Id, 0);
    EXPECT_EQ(root.ParentId, 0);
    EXPECT_EQ(root.Name, L"");
    EXPECT_EQ(root.Local, common::MatrixIdentity());
    EXPECT_EQ(root.ChildIds, std::vector<std::uint16_t>{1});
    // Direct children only, in stored order: the hand, id 3, appears under the elbow and not here.
    EXPECT_EQ(bones[1]->ChildIds, (std::vector<std::uint16_t>{2, 4}));
    EXPECT_EQ(bones[2]->ChildIds, std::vector<std::uint16_t>{3});
    EXPECT_TRUE(bones[3]->ChildIds.empty());
    const res::QMESH_BONE& elbow = mesh->GetBone(2);
    EXPECT_EQ(elbow.Id, 2);
    EXPECT_EQ(elbow.ParentId, 1);
    EXPECT_EQ(elbow.Name, L"elbow");
    // The stored rows have three columns; the fourth is filled with 0, 0, 0, 1. The translation is
    // in the last row.
    EXPECT_EQ(elbow.Local, (common::MATRIX{{{1, 0.25f, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 2, 0, 1}}}));
    EXPECT_EQ(mesh->GetBone(4).Name, L"thumb");
    EXPECT_FALSE(ErrorLines([&] { mesh->GetBone(5); }).empty());

    ASSERT_EQ(mesh->GetAnimations().size(), 2u);
    const res::QMESH_ANIMATION& bend = mesh->GetAnimation(0);
    EXPECT_EQ(bend.Name, L"Bend");
    EXPECT_EQ(bend.Duration, 3.0f);
    ASSERT_EQ(bend.Keyframes.size(), 3u);
    EXPECT_EQ(bend.Keyframes[1].Time, 1.0f);
    // One key per stored bone and none for the root, so the key at index 0 belongs to the bone
    // with id 1.
    ASSERT_EQ(bend.Keyframes[1].Keys.size(), 4u);
    // Exact equality works because ChainMesh computes the rotation with the same function from the
    // same angle.
    EXPECT_EQ(bend.Keyframes[1].Keys[0].Rotation, meshtest::RotationZ(std::numbers::pi_v<float> / 2.0f));
    const res::QMESH_ANIMATION& grow = mesh->GetAnimation(1);
    EXPECT_EQ(grow.Name, L"Grow");
    EXPECT_EQ(grow.Keyframes[1].Keys[1].Position, (common::VEC3{0.0f, 0.0f, 4.0f}));
    EXPECT_EQ(grow.Keyframes[1].Keys[1].Scale, 2.0f);
    EXPECT_FALSE(ErrorLines([&] { mesh->GetAnimation(2); }).empty());
    // The index is signed, so the lower bound needs its own check.
    EXPECT_FALSE(ErrorLines([&] { mesh->GetAnimation(-1); }).empty());
}

TEST_F(QMeshTest, SectionsMayLieInAnyOrderWithOtherBytesBetween)
{
    MeshFile file = meshtest::ChainMesh();
    file.Flags |= res::QMESH_FLAG_EXTRA_VECTORS;
    res::QMesh* plain = LoadMesh(file);
    // Starting with the animations puts them ahead of the bones, whose number decides how many
    // keys a keyframe has. The reader therefore has to go by the offsets and not by the position
    // in the file.
    file.Order = {meshtest::ANIMATIONS, meshtest::SUBSETS, meshtest::BONES, meshtest::INDICES, meshtest::VERTICES};
    // The filler bytes are 0xCD, not the 0 that opens a section, so reading one section straight
    // after another would meet a wrong mark.
    file.Gap = 13;
    res::QMesh* shuffled = LoadMesh(file);
    ExpectSameContents(*plain, *shuffled);
}

TEST_F(QMeshTest, ASkinnedMeshWithoutStoredBonesHasOnlyTheRoot)
{
    MeshFile file = meshtest::QuadMesh();
    file.Flags = res::QMESH_FLAG_SKINNED;
    // With no stored bones a keyframe consists of its time alone, hence the empty key lists.
    file.Animations.push_back({"Idle", 1.0f, {{0.0f, {}}, {1.0f, {}}}});
    res::QMesh* mesh = LoadMesh(file);
    ASSERT_EQ(mesh->GetBones().size(), 1u);
    EXPECT_TRUE(mesh->GetBones()[0]->ChildIds.empty());
    ASSERT_EQ(mesh->GetAnimation(0).Keyframes.size(), 2u);
    EXPECT_TRUE(mesh->GetAnimation(0).Keyframes[1].Keys.empty());
    // The pose is taken between the two keyframes. There is no key for the root, so its matrix
    // stays the identity.
    const common::MATRIX* skin = mesh->ComputePose(0.0f, 0, 0.5f, res::QMESH_NO_ANIMATION, 0.0f, 0.0f);
    EXPECT_EQ(skin[0], common::MatrixIdentity());
}

TEST_F(QMeshTest, AReloadAfterAnUnloadReadsTheFileAgain)
{
    res::QMesh* mesh = LoadMesh(meshtest::ChainMesh());
    // The counts are copied now because the lists cannot be asked for once the mesh is unloaded.
    const std::size_t subsets = mesh->GetSubsets().size();
    const std::size_t bones = mesh->GetBones().size();
    const std::size_t animations = mesh->GetAnimations().size();
    // A holder may keep a record beyond the unload.
    SharedPtr<res::QMESH_BONE> kept = mesh->GetBones()[1];

    res::IResource::Unload(mesh);
    EXPECT_EQ(mesh->GetState(), res::Unloaded);
    EXPECT_EQ(mesh->GetVertexFormat(), 0u);
    EXPECT_EQ(mesh->GetVertexSize(), 0u);
    EXPECT_FALSE(ErrorLines([&] { mesh->GetSubsets(); }).empty());
    EXPECT_EQ(kept->Name, L"shoulder");

    mesh->Lock();
    EXPECT_EQ(mesh->GetState(), res::Locked);
    // Equal counts also show that the second load did not append to records left from the first.
    EXPECT_EQ(mesh->GetSubsets().size(), subsets);
    EXPECT_EQ(mesh->GetBones().size(), bones);
    EXPECT_EQ(mesh->GetAnimations().size(), animations);
    mesh->Unlock();
}

TEST_F(QMeshTest, TheLoadIsLoggedForTheResourceManager)
{
    // The recorder has to exist before the load to catch its message. Exactly one message is
    // expected, so making the mesh must not log anything itself.
    restest::LogRecorder log;
    res::QMesh* mesh = MakeMesh(meshtest::QuadMesh().Bytes());
    mesh->Load();
    ASSERT_EQ(log.Messages.size(), 1u);
    EXPECT_EQ(log.Messages[0].Level, common::LOG_RESMNGR);
    EXPECT_EQ(log.Messages[0].Text, L"QMesh: \"" + mesh->GetName() + L"\" Loading from \"" + mesh->GetFileName() + L"\"");
}

TEST_F(QMeshTest, AWrongMagicVersionOrSectionMarkFailsTheLoad)
{
    struct CASE {
        const char* Name;
        std::function<void(MeshFile&)> Change;
        // The section whose mark byte is spoiled, or -1 when the change is made through Change
        // instead.
        int Section;
        const wchar_t* Message;
    };
    const CASE cases[] = {
        {"magic", [](MeshFile& f) { f.Magic = "ZKQMSX"; }, -1, L"Błędny nagłówek."},
        {"version", [](MeshFile& f) { f.Version = "11"; }, -1, L"Błędna wersja."},
        {"vertices", nullptr, meshtest::VERTICES, L"Błąd w pliku."},
        {"indices", nullptr, meshtest::INDICES, L"Błąd w pliku."},
        {"subsets", nullptr, meshtest::SUBSETS, L"Błąd w pliku."},
        {"bones", nullptr, meshtest::BONES, L"Błąd w pliku."},
        {"animations", nullptr, meshtest::ANIMATIONS, L"Błąd w pliku."},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.Name);
        // The chain is skinned, so the bone and animation sections are read and their marks
        // checked as well.
        MeshFile file = meshtest::ChainMesh();
        if (c.Change)
            c.Change(file);
        meshtest::LAYOUT layout;
        std::string bytes = file.Bytes(&layout);
        // A valid mark is 0, so 1 is enough to break it; the rest of the file stays intact.
        if (c.Section >= 0)
            bytes[layout.Offsets[c.Section]] = 1;
        res::QMesh* mesh = MakeMesh(bytes);
        std::vector<std::wstring> raw;
        std::vector<std::wstring> lines;
        // Caught by hand instead of with ErrorLines because both the raw lines and those from
        // restest::Lines are needed. If nothing is thrown, raw stays empty and the size check
        // below fails.
        try {
            mesh->Load();
        } catch (const common::Error& e) {
            raw = e.GetLines();
            lines = restest::Lines(e);
        }
        ASSERT_EQ(raw.size(), 3u);
        // The file's own messages carry no source position.
        EXPECT_EQ(raw[0], c.Message);
        EXPECT_EQ(lines[1], L"Cannot load mesh from file \"" + mesh->GetFileName() + L"\"");
        // A failed load leaves the mesh as it was before: unloaded, with no vertex format.
        EXPECT_EQ(mesh->GetState(), res::Unloaded);
        EXPECT_EQ(mesh->GetVertexFormat(), 0u);
    }
}

TEST_F(QMeshTest, AFileCutAnywhereFailsWithoutReadingBeyondIt)
{
    // Skinned and with extra vectors, so the cuts fall into all five sections and the longest
    // vertex layout.
    MeshFile file = meshtest::ChainMesh();
    file.Flags |= res::QMESH_FLAG_EXTRA_VECTORS;
    const std::string bytes = file.Bytes();
    // Starts at an empty file and stops one byte short of the whole. Each of these sizes has to
    // fail because the writer leaves no spare bytes: the last byte belongs to the last key.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // A buffer of exactly that size, so that the sanitizer sees any read past it.
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        res::QMESH_CONTENTS contents;
        EXPECT_FALSE(ErrorLines([&] { res::QMeshReader(cut.data(), static_cast<std::uint32_t>(size)).Read(contents); })
                         .empty())
            << size;
    }
    // The uncut bytes must pass, otherwise the failures above would prove nothing about the cuts.
    std::vector<unsigned char> whole(bytes.begin(), bytes.end());
    res::QMESH_CONTENTS contents;
    res::QMeshReader(whole.data(), static_cast<std::uint32_t>(whole.size())).Read(contents);
    // Three stored bones and the root.
    EXPECT_EQ(contents.Bones.size(), 4u);

    // The same through a resource, with just the last byte missing, to see the reader's error
    // followed by the mesh's own line.
    res::QMesh* mesh = MakeMesh(bytes.substr(0, bytes.size() - 1));
    const std::vector<std::wstring> lines = ErrorLines([&] { mesh->Load(); });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find(L"memory stream"), std::wstring::npos) << lines[0];
    EXPECT_EQ(lines[1], L"Cannot load mesh from file \"" + mesh->GetFileName() + L"\"");
}

TEST_F(QMeshTest, CountsOffsetsAndIndicesBeyondTheFileOrTheLimitsAreRejected)
{
    struct CASE {
        const char* Name;
        // Change edits the description before the file is written, Patch the finished bytes
        // afterwards. Either may be empty.
        std::function<void(MeshFile&)> Change;
        std::function<void(std::string&, const meshtest::LAYOUT&)> Patch;
        // Empty: the memory stream's range error.
        std::wstring Message;
    };
    // Reads running past a section meet the end of the file rather than other records.
    auto last = [](MeshFile& f, meshtest::Section section) {
        // Takes the section out of the order before adding it at the end, so that it is written
        // once.
        std::erase(f.Order, section);
        f.Order.push_back(section);
    };
    // Fields 0 to 4 set one of the five offsets to the size of the file, the first position past
    // its end. Fields 5 to 9 set the same five to 0x80000000, which would turn negative in a
    // signed 32-bit number.
    auto setOffset = [](int field) {
        // The field is captured by value because the returned function outlives this call.
        return [field](std::string& bytes, const meshtest::LAYOUT&) {
            std::string value;
            MeshFile::U32(value, field < 5 ? static_cast<std::uint32_t>(bytes.size()) : 0x80000000u);
            // The offsets start at byte 47, after 8 bytes of magic and version, 1 of flags, 10 of
            // counts, 4 of radius and 24 of box. Field 9 gives 47 + 4 * 4 = 63, the animation
            // offset.
            bytes.replace(47 + 4 * (field % 5), 4, value);
        };
    };
    // Starts from one triangle, three vertices and three stored bones, so bone bytes 0 to 3 are
    // valid and 4 is the first bad one. A range counts by its end: first triangle 65535 plus 1
    // gives 65536, which no longer fits 16 bits and would wrap to 0 if added in that width.
    const CASE cases[] = {
        {"vertex count", [](MeshFile& f) { f.VertexCount = 1000; }, nullptr, L""},
        {"triangle count",
         [&](MeshFile& f) {
             // 60000 triangles would need 360000 bytes of indices, far more than the file has.
             f.TriangleCount = 60000;
             last(f, meshtest::INDICES);
         },
         nullptr, L""},
        {"subset count",
         [&](MeshFile& f) {
             f.SubsetCount = 65535;
             last(f, meshtest::SUBSETS);
         },
         nullptr, L""},
        {"animation count", [](MeshFile& f) { f.AnimationCount = 65535; }, nullptr, L""},
        {"keyframe count", [](MeshFile& f) { f.Animations[1].KeyframeCount = 65535; }, nullptr, L""},
        {"bone count in the file",
         [&](MeshFile& f) {
             // 31 is still within the limit, so it is the missing data that has to be noticed and
             // not the count itself.
             f.BoneCount = 31;
             last(f, meshtest::BONES);
         },
         nullptr, L""},
        {"bone count over the limit",
         [](MeshFile& f) {
             // Here the data is really present, 32 bones in all, so the limit alone is the reason
             // for the rejection.
             while (f.Bones.size() < 32)
                 f.Bones.push_back(meshtest::TranslatedBone(0, 0, 0, 0, "extra"));
             // The keyframes hold three keys each and would not match 32 bones, so they are
             // removed to leave a single fault in the file.
             f.Animations.clear();
         },
         nullptr, L"Too many bones: 32 (at most 31)."},
        {"first bone byte", [](MeshFile& f) { f.Vertices[1].Bones[0] = 4; }, nullptr,
         L"Vertex 1 uses bone 4, but the mesh has 3 bones."},
        {"last bone byte", [](MeshFile& f) { f.Vertices[2].Bones[3] = 200; }, nullptr,
         L"Vertex 2 uses bone 200, but the mesh has 3 bones."},
        {"parent of itself", [](MeshFile& f) { f.Bones[1].ParentId = 2; }, nullptr,
         L"Bone 2 has the parent id 2, which is not a bone stored before it."},
        {"parent stored later", [](MeshFile& f) { f.Bones[0].ParentId = 3; }, nullptr,
         L"Bone 1 has the parent id 3, which is not a bone stored before it."},
        {"index", [](MeshFile& f) { f.Indices[2] = 3; }, nullptr,
         L"Index 2 points to vertex 3, but the mesh has 3 vertices."},
        {"subset triangles", [](MeshFile& f) { f.Subsets[0].TriangleCount = 2; }, nullptr,
         L"Subset 0 takes triangles 0 to 2, but the mesh has 1 triangles."},
        {"subset first triangle", [](MeshFile& f) { f.Subsets[0].FirstTriangle = 65535; }, nullptr,
         L"Subset 0 takes triangles 65535 to 65536, but the mesh has 1 triangles."},
        {"subset vertices", [](MeshFile& f) { f.Subsets[0].LowestVertex = 1; }, nullptr,
         L"Subset 0 spans vertices 1 to 4, but the mesh has 3 vertices."},
        {"vertex offset past the end", nullptr, setOffset(0), L""},
        {"index offset past the end", nullptr, setOffset(1), L""},
        {"subset offset past the end", nullptr, setOffset(2), L""},
        {"bone offset past the end", nullptr, setOffset(3), L""},
        {"animation offset past the end", nullptr, setOffset(4), L""},
        {"vertex offset beyond 2 GB", nullptr, setOffset(5), L""},
        {"animation offset beyond 2 GB", nullptr, setOffset(9), L""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.Name);
        MeshFile file = meshtest::ChainMesh();
        // The animations come last, so their inflated animation and keyframe counts run into the
        // end of the file. Cases that need another section there move it with last.
        file.Order = {meshtest::BONES, meshtest::SUBSETS, meshtest::VERTICES, meshtest::INDICES, meshtest::ANIMATIONS};
        if (c.Change)
            c.Change(file);
        meshtest::LAYOUT layout;
        std::string bytes = file.Bytes(&layout);
        if (c.Patch)
            c.Patch(bytes, layout);
        res::QMesh* mesh = MakeMesh(bytes);
        const std::vector<std::wstring> lines = ErrorLines([&] { mesh->Load(); });
        ASSERT_GE(lines.size(), 2u);
        // Too short a file shows as the stream's range error, whose start varies, so only a part
        // is searched for. The reader's own messages are compared in full.
        if (c.Message.empty())
            EXPECT_NE(lines[0].find(L"from memory stream - position out of range"), std::wstring::npos) << lines[0];
        else
            EXPECT_EQ(lines[0], c.Message);
        EXPECT_EQ(lines[1], L"Cannot load mesh from file \"" + mesh->GetFileName() + L"\"");
        EXPECT_EQ(mesh->GetState(), res::Unloaded);
    }
}

TEST_F(QMeshTest, AMissingFileFailsTheLoad)
{
    // Nothing was written under this name; only the folder exists.
    const std::wstring path = m_Scratch.Win(L"none.qmsh");
    res::QMesh* mesh = new res::QMesh(L"none", L"", path);
    const std::vector<std::wstring> lines = ErrorLines([&] { mesh->Load(); });
    ASSERT_EQ(lines.size(), 3u);
    // The size is asked for first, so that is the step that reports the missing file.
    EXPECT_EQ(lines[0], L"Cannot get size of file: " + path);
    EXPECT_EQ(lines[1], L"Cannot load mesh from file \"" + path + L"\"");
    EXPECT_EQ(mesh->GetState(), res::Unloaded);
}

TEST_F(QMeshTest, TheDefinitionFileMakesMeshes)
{
    res::QMesh::RegisterResourceType();
    // A second registration under the same type name is an error, so the call belongs once in a
    // program's start.
    EXPECT_EQ(ErrorLines([] { res::QMesh::RegisterResourceType(); }),
              std::vector<std::wstring>{L"Cannot register resource type: QMesh"});

    // The texts begin where the file name is expected. Without a CacheSize the mesh gets 256;
    // 0x1000 shows that hexadecimal numbers are accepted.
    const struct {
        const wchar_t* Text;
        std::uint32_t CacheSize;
    } cases[] = {
        {L"\"meshes\\\\hero.qmsh\" ; next", 256},
        {L"\"meshes\\\\hero.qmsh\" CacheSize = 0x1000 ; next", 4096},
    };
    int made = 0;
    for (const auto& c : cases) {
        common::Tokenizer tokenizer(c.Text, 0);
        // CreateResource expects the tokenizer to stand on the file name already, so the first
        // token is fetched here.
        tokenizer.Next();
        const std::wstring name = L"hero" + std::to_wstring(++made);
        res::IResource* resource = res::QMesh::CreateResource(name, L"context", tokenizer);
        auto* mesh = dynamic_cast<res::QMesh*>(resource);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(res::g_ResManager->FindResource(name), resource);
        EXPECT_EQ(mesh->GetContext(), L"context");
        // The text holds two backslashes, which the tokenizer reads as an escape for one.
        EXPECT_EQ(mesh->GetFileName(), L"meshes\\hero.qmsh");
        EXPECT_EQ(mesh->GetCacheSize(), c.CacheSize);
        // Only the definition is read at this point. The file need not exist, and here it does
        // not.
        EXPECT_EQ(mesh->GetState(), res::Unloaded);
        // The closing semicolon has been consumed and the tokenizer stands on the token after it,
        // ready for the next definition.
        EXPECT_EQ(tokenizer.GetString(), L"next");
    }

    // In turn: a file name without quotes, a missing equals sign, a missing semicolon at the end,
    // and the keyword in lower case, which is not accepted as CacheSize.
    for (const wchar_t* bad : {L"hero.qmsh ;", L"\"hero.qmsh\" CacheSize 12 ;", L"\"hero.qmsh\" CacheSize = 12",
                               L"\"hero.qmsh\" cachesize = 12 ;"}) {
        SCOPED_TRACE(bad);
        common::Tokenizer tokenizer(bad, 0);
        tokenizer.Next();
        EXPECT_THROW(res::QMesh::CreateResource(L"bad", L"", tokenizer), common::TokenizerError);
        // The syntax error must come before anything is registered, so no half-made resource is
        // left under the name.
        EXPECT_EQ(res::g_ResManager->FindResource(L"bad"), nullptr);
    }
}

TEST_F(QMeshTest, SkinningNeedsALoadedSkinnedMesh)
{
    res::QMesh* quad = LoadMesh(meshtest::QuadMesh());
    // Uses at(0) rather than [0], so that a missing error fails the test with an exception instead
    // of reading an empty list.
    EXPECT_EQ(ErrorLines([&] { quad->GetRestPoseVertices(); }).at(0), L"Mesh \"" + quad->GetName() + L"\" is not skinned.");
    res::QMesh* chain = MakeMesh(meshtest::ChainMesh().Bytes());
    // Only made, not loaded: the pose needs the bones, which come with the file.
    EXPECT_EQ(ErrorLines([&] { chain->ComputePose(0.0f, 0, 0.0f, -1, 0.0f, 0.0f); }).at(0),
              L"Mesh \"" + chain->GetName() + L"\" is not loaded.");
    chain->Load();
    // The root, bone 0, has no keys to sample, and bone 4 lies past the three stored ones, which
    // leaves 1 to 3 as valid ids.
    EXPECT_FALSE(ErrorLines([&] { chain->SamplePosition(0, 0, 0.0f); }).empty());
    EXPECT_FALSE(ErrorLines([&] { chain->SamplePosition(0, 4, 0.0f); }).empty());
    // The chain has two animations, 0 and 1, so 2 is the first index out of range.
    EXPECT_FALSE(ErrorLines([&] { chain->GetSkinnedVertices(0.0f, 2, 0.0f, -1, 0.0f, 0.0f); }).empty());
}

} // namespace

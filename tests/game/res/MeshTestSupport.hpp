// Mesh files written by the tests: every field of a "ZKQMSH10" file from a
// plain description, sections in any order with bytes between them, and counts
// that may disagree with the data for damaged files; and a fixture that loads
// them as resources without a device.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/QMeshRecords.hpp"
#include "tests/game/res/ResTestSupport.hpp"
#include "tests/platform/win32/ScratchFolder.hpp"

namespace meshtest {

enum Section { VERTICES, INDICES, SUBSETS, BONES, ANIMATIONS, SECTION_COUNT };

struct VERTEX {
    common::VEC3 Position;
    common::VEC3 Normal;
    float U = 0.0f, V = 0.0f;
    // Read only by skinned layouts.
    float Weight = 1.0f;
    std::uint8_t Bones[4] = {0, 0, 0, 0};
    // Written only with the extra-vectors flag.
    common::VEC3 Extra1{0.0f, 0.0f, 0.0f};
    common::VEC3 Extra2{0.0f, 0.0f, 0.0f};
};

struct SUBSET {
    std::uint16_t FirstTriangle, TriangleCount, LowestVertex, VertexCount;
    std::string FirstName, SecondName;
};

struct BONE {
    std::uint16_t ParentId;
    // Four rows of three: rotation and scale, then the translation.
    float Rows[4][3];
    std::string Name;
};

struct KEYFRAME {
    float Time;
    std::vector<res::QMESH_KEY> Keys;
};

struct ANIMATION {
    std::string Name;
    float Duration;
    std::vector<KEYFRAME> Keyframes;
    std::optional<std::uint16_t> KeyframeCount = std::nullopt;
};

inline BONE TranslatedBone(std::uint16_t parent, float x, float y, float z, const std::string& name)
{
    return {parent, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {x, y, z}}, name};
}

inline res::QMESH_KEY RestKey()
{
    return {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f};
}

// Where each section of the last written file starts.
struct LAYOUT {
    std::uint32_t Offsets[SECTION_COUNT];
    std::uint32_t Size;
};

class MeshFile {
public:
    std::uint8_t Flags = 0;
    float Radius = 2.5f;
    common::AABB Box{{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}};
    std::vector<VERTEX> Vertices;
    std::vector<std::uint16_t> Indices;
    std::vector<SUBSET> Subsets;
    std::vector<BONE> Bones;
    std::vector<ANIMATION> Animations;

    // The order of the sections in the file and the filler bytes before each.
    std::vector<Section> Order{VERTICES, INDICES, SUBSETS, BONES, ANIMATIONS};
    std::uint32_t Gap = 0;
    std::string Magic = "ZKQMSH";
    std::string Version = "10";
    // Stand in for the counts of the data when set.
    std::optional<std::uint16_t> VertexCount, TriangleCount, SubsetCount, BoneCount, AnimationCount;
    // The header's bone and animation offsets of a mesh that is not skinned.
    std::uint32_t UnusedOffset = 0xFFFFFFF0u;

    bool Skinned() const { return (Flags & res::QMESH_FLAG_SKINNED) != 0; }

    std::string Bytes(LAYOUT* layout = nullptr) const
    {
        std::string sections[SECTION_COUNT];
        sections[VERTICES] = VertexSection();
        sections[INDICES] = IndexSection();
        sections[SUBSETS] = SubsetSection();
        sections[BONES] = BoneSection();
        sections[ANIMATIONS] = AnimationSection();

        std::string body;
        std::uint32_t offsets[SECTION_COUNT] = {UnusedOffset, UnusedOffset, UnusedOffset, UnusedOffset, UnusedOffset};
        for (Section section : Order) {
            if (!Skinned() && (section == BONES || section == ANIMATIONS))
                continue;
            body.append(Gap, '\xCD');
            offsets[section] = HEADER_SIZE + static_cast<std::uint32_t>(body.size());
            body += sections[section];
        }

        std::string file = Magic.substr(0, 6) + Version.substr(0, 2);
        U8(file, Flags);
        U16(file, VertexCount.value_or(static_cast<std::uint16_t>(Vertices.size())));
        U16(file, TriangleCount.value_or(static_cast<std::uint16_t>(Indices.size() / 3)));
        U16(file, SubsetCount.value_or(static_cast<std::uint16_t>(Subsets.size())));
        U16(file, BoneCount.value_or(static_cast<std::uint16_t>(Bones.size())));
        U16(file, AnimationCount.value_or(static_cast<std::uint16_t>(Animations.size())));
        F32(file, Radius);
        for (const common::VEC3& v : {Box.min, Box.max})
            Vec3(file, v);
        for (std::uint32_t offset : offsets)
            U32(file, offset);
        file += body;
        if (layout != nullptr) {
            for (int s = 0; s < SECTION_COUNT; ++s)
                layout->Offsets[s] = offsets[s];
            layout->Size = static_cast<std::uint32_t>(file.size());
        }
        return file;
    }

    static constexpr std::uint32_t HEADER_SIZE = 67;

    static void U8(std::string& out, std::uint8_t value) { out += static_cast<char>(value); }
    static void U16(std::string& out, std::uint16_t value)
    {
        U8(out, static_cast<std::uint8_t>(value));
        U8(out, static_cast<std::uint8_t>(value >> 8));
    }
    static void U32(std::string& out, std::uint32_t value)
    {
        U16(out, static_cast<std::uint16_t>(value));
        U16(out, static_cast<std::uint16_t>(value >> 16));
    }
    static void F32(std::string& out, float value) { U32(out, std::bit_cast<std::uint32_t>(value)); }
    static void Vec3(std::string& out, const common::VEC3& v)
    {
        F32(out, v.x);
        F32(out, v.y);
        F32(out, v.z);
    }
    static void Name(std::string& out, const std::string& name)
    {
        U8(out, static_cast<std::uint8_t>(name.size()));
        out += name;
    }

private:
    std::string VertexSection() const
    {
        std::string out(1, '\0');
        for (const VERTEX& v : Vertices) {
            Vec3(out, v.Position);
            if (Skinned()) {
                F32(out, v.Weight);
                for (std::uint8_t bone : v.Bones)
                    U8(out, bone);
            }
            Vec3(out, v.Normal);
            F32(out, v.U);
            F32(out, v.V);
            if ((Flags & res::QMESH_FLAG_EXTRA_VECTORS) != 0) {
                Vec3(out, v.Extra1);
                Vec3(out, v.Extra2);
            }
        }
        return out;
    }

    std::string IndexSection() const
    {
        std::string out(1, '\0');
        for (std::uint16_t index : Indices)
            U16(out, index);
        return out;
    }

    std::string SubsetSection() const
    {
        std::string out(1, '\0');
        for (const SUBSET& s : Subsets) {
            U16(out, s.FirstTriangle);
            U16(out, s.TriangleCount);
            U16(out, s.LowestVertex);
            U16(out, s.VertexCount);
            Name(out, s.FirstName);
            Name(out, s.SecondName);
        }
        return out;
    }

    std::string BoneSection() const
    {
        std::string out(1, '\0');
        for (const BONE& bone : Bones) {
            U16(out, bone.ParentId);
            for (const auto& row : bone.Rows)
                for (float value : row)
                    F32(out, value);
            Name(out, bone.Name);
        }
        return out;
    }

    std::string AnimationSection() const
    {
        std::string out(1, '\0');
        for (const ANIMATION& animation : Animations) {
            Name(out, animation.Name);
            F32(out, animation.Duration);
            U16(out, animation.KeyframeCount.value_or(static_cast<std::uint16_t>(animation.Keyframes.size())));
            for (const KEYFRAME& keyframe : animation.Keyframes) {
                F32(out, keyframe.Time);
                for (const res::QMESH_KEY& key : keyframe.Keys) {
                    Vec3(out, key.Position);
                    F32(out, key.Rotation.x);
                    F32(out, key.Rotation.y);
                    F32(out, key.Rotation.z);
                    F32(out, key.Rotation.w);
                    F32(out, key.Scale);
                }
            }
        }
        return out;
    }
};

// Two triangles of a unit quad in two subsets, every vertex different.
inline MeshFile QuadMesh()
{
    MeshFile mesh;
    for (int i = 0; i < 4; ++i) {
        VERTEX v;
        const float f = static_cast<float>(i);
        v.Position = {f, f * 2.0f, f * 3.0f};
        v.Normal = {0.0f, f, 1.0f};
        v.U = f * 0.25f;
        v.V = 1.0f - f * 0.25f;
        v.Extra1 = {10.0f + f, 11.0f, 12.0f};
        v.Extra2 = {20.0f, 21.0f + f, 22.0f};
        mesh.Vertices.push_back(v);
    }
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    mesh.Subsets = {{0, 1, 0, 3, "body", "skin.dds"}, {1, 1, 0, 4, "fin", ""}};
    return mesh;
}

// Rotation by an angle about Z.
inline common::QUATERNION RotationZ(float angle)
{
    return {0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)};
}

// A chain of three bones, the first at (1, 0, 0), the second 2 up from it and
// the third 1 up from that, with one vertex at each joint and two animations:
// "Bend" turns the first bone about Z by 90 degrees at time 1 and 180 at time 3;
// "Grow" moves, scales and turns the second bone.
inline MeshFile ChainMesh()
{
    MeshFile mesh;
    mesh.Flags = res::QMESH_FLAG_SKINNED;
    const common::VEC3 joints[3] = {{1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 0.0f}};
    for (std::uint8_t b = 0; b < 3; ++b) {
        VERTEX v;
        v.Position = joints[b];
        v.Normal = {1.0f, 0.0f, 0.0f};
        v.U = b;
        v.V = 0.5f;
        v.Weight = 1.0f;
        v.Bones[0] = static_cast<std::uint8_t>(b + 1);
        mesh.Vertices.push_back(v);
    }
    mesh.Indices = {0, 1, 2};
    mesh.Subsets = {{0, 1, 0, 3, "arm", "arm.dds"}};
    mesh.Bones = {TranslatedBone(0, 1.0f, 0.0f, 0.0f, "shoulder"), TranslatedBone(1, 0.0f, 2.0f, 0.0f, "elbow"),
                  TranslatedBone(2, 0.0f, 1.0f, 0.0f, "hand")};
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    auto bend = [&](float angle) {
        std::vector<res::QMESH_KEY> keys(3, RestKey());
        keys[0].Rotation = RotationZ(angle);
        return keys;
    };
    mesh.Animations.push_back({"Bend", 3.0f, {{0.0f, bend(0.0f)}, {1.0f, bend(quarter)}, {3.0f, bend(2.0f * quarter)}}});
    std::vector<res::QMESH_KEY> grown(3, RestKey());
    grown[1] = {{0.0f, 0.0f, 4.0f}, RotationZ(quarter), 2.0f};
    mesh.Animations.push_back({"Grow", 2.0f, {{0.0f, std::vector<res::QMESH_KEY>(3, RestKey())}, {2.0f, grown}}});
    return mesh;
}

// A manager, a scratch folder for the files and a lost device, so that a load
// reads the file and makes no buffers.
class MeshFixture : public restest::ManagerFixture {
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        frame::g_DeviceLost = true;
        frame::g_FrameNumber = 1;
    }

    void TearDown() override
    {
        ManagerFixture::TearDown();
        frame::g_FrameNumber = 0;
    }

    // The path of a new file in the scratch folder holding the bytes.
    std::wstring WriteMeshFile(const std::string& bytes)
    {
        const std::wstring name = L"mesh" + std::to_wstring(++m_Files) + L".qmsh";
        win32test::WriteHostFile(m_Scratch.Host() / name, bytes);
        return m_Scratch.Win(name);
    }

    // An unloaded mesh resource over the bytes, named after its file.
    res::QMesh* MakeMesh(const std::string& bytes, std::uint32_t cacheSize = res::QMesh::DEFAULT_CACHE_SIZE)
    {
        const std::wstring path = WriteMeshFile(bytes);
        return new res::QMesh(path.substr(path.rfind(L'\\') + 1), L"", path, cacheSize);
    }

    res::QMesh* LoadMesh(const MeshFile& file, std::uint32_t cacheSize = res::QMesh::DEFAULT_CACHE_SIZE)
    {
        res::QMesh* mesh = MakeMesh(file.Bytes(), cacheSize);
        mesh->Load();
        return mesh;
    }

    win32test::ScratchFolder m_Scratch;
    int m_Files = 0;
};

} // namespace meshtest

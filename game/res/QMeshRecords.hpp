// The records a mesh keeps of its "ZKQMSH10" file. The lists hold their items
// through SharedPtr so that callers may keep them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "Common/SharedPtr.hpp"

namespace res {

// Header flag bits.
constexpr std::uint8_t QMESH_FLAG_EXTRA_VECTORS = 0x01;
constexpr std::uint8_t QMESH_FLAG_SKINNED = 0x02;

// The skinning works on fixed arrays of matrices: the root and the stored bones.
constexpr std::uint32_t QMESH_MAX_BONES = 31;
constexpr std::uint32_t QMESH_MAX_MATRICES = QMESH_MAX_BONES + 1;

// Byte offsets within a skinned vertex.
constexpr std::uint32_t QMESH_SKINNED_WEIGHT_OFFSET = 12;
constexpr std::uint32_t QMESH_SKINNED_INDICES_OFFSET = 16;
constexpr std::uint32_t QMESH_SKINNED_NORMAL_OFFSET = 20;
constexpr std::uint32_t QMESH_SKINNED_TEXTURE_OFFSET = 32;

struct QMESH_HEADER {
    char Magic[6];
    char Version[2];
    std::uint8_t Flags;
    std::uint16_t VertexCount;
    std::uint16_t TriangleCount;
    std::uint16_t SubsetCount;
    // Not counting the implicit root bone.
    std::uint16_t BoneCount;
    std::uint16_t AnimationCount;
    float Radius;
    common::AABB Box;
    std::uint32_t VertexOffset;
    std::uint32_t IndexOffset;
    std::uint32_t SubsetOffset;
    std::uint32_t BoneOffset;
    std::uint32_t AnimationOffset;

    bool IsSkinned() const { return (Flags & QMESH_FLAG_SKINNED) != 0; }
    bool HasExtraVectors() const { return (Flags & QMESH_FLAG_EXTRA_VECTORS) != 0; }
};

// One draw call: triangles [FirstTriangle, FirstTriangle + TriangleCount) using
// vertices [LowestVertex, LowestVertex + VertexCount).
struct QMESH_SUBSET {
    std::wstring FirstName;
    std::wstring SecondName;
    std::uint16_t FirstTriangle;
    std::uint16_t TriangleCount;
    std::uint16_t LowestVertex;
    std::uint16_t VertexCount;
};

struct QMESH_BONE {
    std::uint16_t Id;
    std::wstring Name;
    std::uint16_t ParentId;
    common::MATRIX Local;
    std::vector<std::uint16_t> ChildIds;
};

struct QMESH_KEY {
    common::VEC3 Position;
    common::QUATERNION Rotation;
    float Scale;
};

// One key per stored bone, in bone-id order (the root has none).
struct QMESH_KEYFRAME {
    float Time;
    std::vector<QMESH_KEY> Keys;
};

struct QMESH_ANIMATION {
    std::wstring Name;
    float Duration;
    std::vector<QMESH_KEYFRAME> Keyframes;
};

// Everything the file holds, as the reader gives it.
struct QMESH_CONTENTS {
    std::uint32_t VertexFormat = 0;
    std::uint32_t VertexSize = 0;
    QMESH_HEADER Header{};
    std::vector<SharedPtr<QMESH_SUBSET>> Subsets;
    // Indexed by bone id, the root first.
    std::vector<SharedPtr<QMESH_BONE>> Bones;
    std::vector<SharedPtr<QMESH_ANIMATION>> Animations;
    std::vector<unsigned char> Vertices;
    std::vector<std::uint16_t> Indices;
};

} // namespace res

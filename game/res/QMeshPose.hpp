// What the skinning caches of a mesh hold: the pose a caller asks for, the skin
// matrices of a pose and the vertices skinned with them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/res/QMeshRecords.hpp"

namespace res {

// An animation index that names no animation.
constexpr std::int32_t QMESH_NO_ANIMATION = -1;

// Animation A at time A blended with animation B at time B by Weight: 0 all A, 1 all B.
struct QMESH_POSE_KEY {
    std::int32_t AnimationA;
    float TimeA;
    std::int32_t AnimationB;
    float TimeB;
    float Weight;

    // Times within the tolerance match; without B its time and the weight do not count.
    bool Matches(const QMESH_POSE_KEY& wanted, float tolerance) const
    {
        if (AnimationA != wanted.AnimationA || AnimationB != wanted.AnimationB)
            return false;
        if (!(std::fabs(wanted.TimeA - TimeA) <= tolerance))
            return false;
        if (AnimationB == QMESH_NO_ANIMATION)
            return true;
        return std::fabs(wanted.TimeB - TimeB) <= tolerance && std::fabs(wanted.Weight - Weight) <= 0.001f;
    }
};

// The vertex format D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct QMESH_SKINNED_VERTEX {
    common::VEC3 Position;
    common::VEC3 Normal;
    float U, V;
};
static_assert(sizeof(QMESH_SKINNED_VERTEX) == 32);

// Skin matrices by bone id; entry 0, the root's, is the identity.
struct QMESH_POSE_ENTRY {
    std::uint32_t Stamp;
    QMESH_POSE_KEY Key;
    common::MATRIX Matrices[QMESH_MAX_MATRICES];
};

struct QMESH_VERTEX_ENTRY {
    std::uint32_t Stamp;
    QMESH_POSE_KEY Key;
    std::vector<QMESH_SKINNED_VERTEX> Vertices;
};

// The bytes a vertex cache entry counts against the mesh's cache size.
constexpr std::uint32_t QMeshVertexEntryBytes(std::uint32_t vertexCount)
{
    return vertexCount * static_cast<std::uint32_t>(sizeof(QMESH_SKINNED_VERTEX)) + 40;
}

} // namespace res

// A mesh as the generators build it, before it is written as a "ZKQMSH10" file:
// skinned vertices carry two bones and the weight of the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"

namespace meshgen {

struct MESH_VERTEX {
    common::VEC3 Position;
    common::VEC3 Normal;
    common::VEC2 Uv;
    // Bone ids; the weight belongs to the first, 1 - weight to the second.
    std::uint8_t Bone0 = 0;
    std::uint8_t Bone1 = 0;
    float Weight = 1.0f;
};

struct MESH_SUBSET {
    std::uint16_t FirstTriangle;
    std::uint16_t TriangleCount;
    std::uint16_t LowestVertex;
    std::uint16_t VertexCount;
    std::string FirstName;
    std::string SecondName;
};

// A bone whose local matrix is a plain translation from its parent.
struct MESH_BONE {
    std::uint16_t ParentId;
    common::VEC3 Offset;
    std::string Name;
};

struct MESH_KEY {
    common::VEC3 Position;
    common::QUATERNION Rotation;
    float Scale;
};

struct MESH_KEYFRAME {
    float Time;
    std::vector<MESH_KEY> Keys;
};

struct MESH_ANIMATION {
    std::string Name;
    float Duration;
    std::vector<MESH_KEYFRAME> Keyframes;
};

struct MESH_DATA {
    bool Skinned = false;
    std::vector<MESH_VERTEX> Vertices;
    std::vector<std::uint16_t> Indices;
    std::vector<MESH_SUBSET> Subsets;
    // Stored bones; bone id k + 1 is Bones[k], id 0 the implicit root.
    std::vector<MESH_BONE> Bones;
    std::vector<MESH_ANIMATION> Animations;
};

} // namespace meshgen

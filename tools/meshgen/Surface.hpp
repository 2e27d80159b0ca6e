// One smooth piece of a mesh: positions, texture coordinates and triangles,
// wound clockwise seen from outside as Direct3D's default culling expects.
// Its normals are made when the piece joins a mesh (MeshBuilder).
#pragma once

#include <cstdint>
#include <vector>

#include "Common/MathTypes.hpp"

namespace meshgen {

struct SURFACE {
    std::vector<common::VEC3> Positions;
    std::vector<common::VEC2> Uvs;
    std::vector<std::uint32_t> Triangles;
};

} // namespace meshgen

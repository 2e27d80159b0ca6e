// Writes a mesh as a "ZKQMSH10" file: the header, then the vertex, index,
// subset, bone and animation sections in that order. The bounding sphere (about
// the origin, as the game culls it, with room for the animations of a skinned
// mesh) and the box are computed from the vertices.
#pragma once

#include <vector>

#include "tools/meshgen/MeshRecords.hpp"

namespace meshgen {

class QMeshWriter {
public:
    // Throws common::Error when the mesh does not fit the format's counts.
    static std::vector<unsigned char> Write(const MESH_DATA& mesh);

private:
    std::vector<unsigned char> m_Bytes;

    void U8(unsigned value);
    void U16(unsigned value);
    void U32(unsigned value);
    void Float(float value);
    void Vec3(const common::VEC3& v);
    void Name(const std::string& name);
    void PutU32At(std::size_t at, unsigned value);
    void Vertices(const MESH_DATA& mesh);
    void Indices(const MESH_DATA& mesh);
    void Subsets(const MESH_DATA& mesh);
    void Bones(const MESH_DATA& mesh);
    void Animations(const MESH_DATA& mesh);
};

} // namespace meshgen

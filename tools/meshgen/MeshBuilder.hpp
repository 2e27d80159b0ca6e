// Joins pieces into one mesh of one subset: smooth normals per piece (welded
// across the piece's seams and poles, kept sharp at creases), the bones of a
// skinned mesh and their animations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/meshgen/MeshRecords.hpp"
#include "tools/meshgen/Surface.hpp"

namespace meshgen {

// Which two bones move a point, and the first one's weight.
struct SKIN {
    std::uint8_t Bone0;
    std::uint8_t Bone1;
    float Weight;
};

using SkinRule = std::function<SKIN(const common::VEC3& position)>;

class MeshBuilder {
public:
    // A closed piece is turned outwards when it was wound the other way. Faces
    // whose normals differ by more than the crease angle (as its cosine) keep
    // their own normals where they meet.
    void Add(const SURFACE& surface, const SkinRule& skin = nullptr, bool closed = true,
             float creaseCosine = SMOOTH_CREASE);

    static constexpr float SMOOTH_CREASE = 0.25f;
    static constexpr float FACETED = 0.995f;
    // Returns the new bone's id.
    std::uint8_t AddBone(std::uint8_t parent, const common::VEC3& offset, const std::string& name);
    void AddAnimation(MESH_ANIMATION animation);
    std::size_t BoneCount() const { return m_Mesh.Bones.size(); }

    // One subset named after the mesh; skinned when it has bones.
    MESH_DATA Finish(const std::string& name) &&;

private:
    MESH_DATA m_Mesh;
};

} // namespace meshgen

// Skinning on the processor: the inverse bind matrices of a skeleton, the skin
// matrices of a pose and the vertices moved by them, two bones per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/res/QMeshPose.hpp"
#include "game/res/QMeshRecords.hpp"

namespace res {

// One matrix per bone id, the root's the identity: the inverse of each bone's
// absolute bind matrix. A local matrix without an inverse counts as the
// identity there, so the bone's vertices stay finite.
std::vector<common::MATRIX> ComputeInverseBindMatrices(const std::vector<SharedPtr<QMESH_BONE>>& bones);

// Fills bones.size() skin matrices (at most QMESH_MAX_MATRICES) for animation a
// at time a blended by weight with animation b at time b; b may be null.
void ComputeSkinMatrices(const std::vector<SharedPtr<QMESH_BONE>>& bones, const std::vector<common::MATRIX>& inverseBind,
                         const QMESH_ANIMATION& a, float timeA, const QMESH_ANIMATION* b, float timeB, float weight,
                         common::MATRIX* out);

// Skinned vertices of the given layout: position, blend weight, four bone
// bytes, normal and texture coordinates at the offsets of QMeshRecords.hpp.
// Every bone byte must index the matrices.
void SkinVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                  const common::MATRIX* matrices, QMESH_SKINNED_VERTEX* out);
// The same vertices unmoved.
void CopyRestPoseVertices(const unsigned char* vertices, std::uint32_t vertexSize, std::uint32_t count,
                          QMESH_SKINNED_VERTEX* out);

} // namespace res

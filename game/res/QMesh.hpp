// A 3D model read from one "ZKQMSH10" mesh file: its vertices, triangles,
// subsets, bones and animations in memory, a managed-pool index buffer and, for
// meshes that are not skinned, a vertex buffer. Skinned meshes are posed and
// skinned on the processor each frame; the results are cached per mesh by pose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <d3d9.h>

#include "Common/MathTypes.hpp"
#include "Common/SharedPtr.hpp"
#include "game/res/D3dResource.hpp"
#include "game/res/QMeshPose.hpp"
#include "game/res/QMeshRecords.hpp"

namespace common {
class Tokenizer;
} // namespace common

namespace res {

class QMesh_pimpl;

class QMesh : public D3dResource {
public:
    static constexpr std::uint32_t DEFAULT_CACHE_SIZE = 256;

    // Reads nothing until loaded. The cache size limits the skinned-vertex cache, in bytes.
    QMesh(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
          std::uint32_t cacheSize = DEFAULT_CACHE_SIZE);
    ~QMesh() override;

    // The type "QMesh" of the resource definition file.
    static void RegisterResourceType();
    // Reads FILE [CacheSize = COUNT] ";" and the token after it.
    static IResource* CreateResource(const std::wstring& name, const std::wstring& context,
                                     common::Tokenizer& tokenizer);

    const std::wstring& GetFileName() const;
    std::uint32_t GetCacheSize() const;

    // These throw while the mesh is not loaded.
    const QMESH_HEADER& GetHeader() const;
    const std::vector<SharedPtr<QMESH_SUBSET>>& GetSubsets() const;
    // Indexed by bone id, the root first; empty unless skinned.
    const std::vector<SharedPtr<QMESH_BONE>>& GetBones() const;
    const QMESH_BONE& GetBone(std::uint16_t id) const;
    const std::vector<SharedPtr<QMESH_ANIMATION>>& GetAnimations() const;
    const QMESH_ANIMATION& GetAnimation(std::int32_t index) const;
    // Null while the device is lost; the vertex buffer also for skinned meshes.
    IDirect3DIndexBuffer9* GetIndexBuffer() const;
    IDirect3DVertexBuffer9* GetVertexBuffer() const;
    // 0 while not loaded.
    std::uint32_t GetVertexFormat() const;
    std::uint32_t GetVertexSize() const;

    // The skinning below needs a loaded skinned mesh and throws otherwise.
    // Bone ids run from 1 to the bone count.
    common::VEC3 SamplePosition(std::int32_t animation, std::uint16_t boneId, float time) const;
    common::QUATERNION SampleRotation(std::int32_t animation, std::uint16_t boneId, float time) const;
    float SampleScale(std::int32_t animation, std::uint16_t boneId, float time) const;
    // One per bone id; made on first use and kept for the mesh's life.
    const std::vector<common::MATRIX>& GetBindMatrices();
    // The results belong to the caches: valid until the current frame ends,
    // to be copied at once. B may be QMESH_NO_ANIMATION; weight 0 is all A.
    const common::MATRIX* ComputePose(float tolerance, std::int32_t animationA, float timeA, std::int32_t animationB,
                                      float timeB, float weight);
    const QMESH_SKINNED_VERTEX* GetSkinnedVertices(float tolerance, std::int32_t animationA, float timeA,
                                                   std::int32_t animationB, float timeB, float weight);
    const QMESH_SKINNED_VERTEX* GetRestPoseVertices();
    std::size_t GetPoseCacheCount() const;
    std::size_t GetVertexCacheCount() const;

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnDeviceCreate() override;
    void OnDeviceDestroy() override;
    // A mesh has nothing in the default pool.
    void OnResetDevice() override {}
    void OnLostDevice() override {}

private:
    std::unique_ptr<QMesh_pimpl> m_Pimpl;

    const QMESH_CONTENTS& MustGetContents() const;
    const QMESH_CONTENTS& MustGetSkinned() const;
    // The index of a stored bone's keys.
    std::uint32_t MustGetKeyIndex(std::uint16_t boneId) const;
    // A pose key whose times of animations without length are 0: those
    // animations have one pose, whatever time is asked for.
    QMESH_POSE_KEY MakeKey(std::int32_t animationA, float timeA, std::int32_t animationB, float timeB,
                           float weight) const;
    const QMESH_VERTEX_ENTRY* FindOrAddVertices(float tolerance, const QMESH_POSE_KEY& key);
    void ReleaseBuffers();
};

} // namespace res

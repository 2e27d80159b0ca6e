// The data of a QMesh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <d3d9.h>

#include "Common/MathTypes.hpp"
#include "game/res/QMeshCache.hpp"
#include "game/res/QMeshPose.hpp"
#include "game/res/QMeshRecords.hpp"

namespace res {

class QMesh_pimpl {
public:
    std::wstring FileName;
    std::uint32_t CacheSize;
    // The file's records; all empty and the header absent while unloaded.
    bool Loaded = false;
    QMESH_CONTENTS Contents;
    // They depend only on the file, so they outlive an unload.
    std::vector<common::MATRIX> BindMatrices;
    QMeshCache<QMESH_POSE_ENTRY> PoseCache;
    QMeshCache<QMESH_VERTEX_ENTRY> VertexCache;
    IDirect3DIndexBuffer9* IndexBuffer = nullptr;
    IDirect3DVertexBuffer9* VertexBuffer = nullptr;
};

} // namespace res

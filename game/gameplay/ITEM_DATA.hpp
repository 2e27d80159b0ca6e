// An item lying on a map cell: its mesh in the scene and, for some kinds, a
// particle effect around it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Material;
class MeshEntity;
class ParticleEntity;
class Scene;
struct PARTICLE_DESC;

namespace res {
class QMesh;
} // namespace res

struct ITEM_DATA {
    // Creates the entities, registers them in the scene and places them on the cell.
    ITEM_DATA(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, std::uint32_t kind, res::QMesh* mesh,
              Material* material);
    // Unregisters and deletes the particles, then the mesh entity.
    ~ITEM_DATA();
    ITEM_DATA(const ITEM_DATA&) = delete;
    ITEM_DATA& operator=(const ITEM_DATA&) = delete;

    // Null, after logging the name, when g_ParticleDescs lacks it.
    static const PARTICLE_DESC* GetParticleDescOrLogError(const std::wstring& name);

    ::Scene* Scene;
    std::uint32_t CellX;
    std::uint32_t CellY;
    // An ItemType value.
    std::uint32_t Kind;
    std::unique_ptr<MeshEntity> Entity;
    // May be null.
    std::unique_ptr<ParticleEntity> Particles;
};

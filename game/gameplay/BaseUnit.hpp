// A unit on the grid: it stands on one cell and moves to a neighbour by a
// growing progress. It owns the mesh entity that shows it (with a blob
// shadow) and at most one overlay entity (a bubble, an ice block).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/gameplay/Direction.hpp"

class Entity;
class Material;
class MeshEntity;
class Scene;

namespace res {
class QMesh;
} // namespace res

class BaseUnit {
public:
    // Locks the mesh; the entity is registered in the scene, shadowed, and
    // plays the mesh's animation 0 looped.
    BaseUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, Direction direction, float baseY, float size,
             res::QMesh* mesh, Material* const* materials, std::uint32_t materialCount);
    // Unregisters and deletes the entity and the overlay, unlocks the mesh.
    virtual ~BaseUnit();
    BaseUnit(const BaseUnit&) = delete;
    BaseUnit& operator=(const BaseUnit&) = delete;

    // The cell centre moved by the progress along the direction, on the ground.
    common::VEC3 GetPosition() const;
    void UpdateEntityPositions();
    // Turns towards a new direction over ORIENTATION_BLEND_TIME; standing
    // keeps the orientation.
    void SetDirection(Direction direction);
    // Takes ownership; replaces an overlay that was present.
    void SetOverlay(std::unique_ptr<::Entity> overlay);
    void RemoveOverlay();
    // Standing on the cell, active, the animation restarted.
    void Respawn(std::uint32_t cellX, std::uint32_t cellY);
    // 0 when frozen, slower when standing.
    void UpdateAnimationSpeed();

    Direction GetDirection() const { return m_Direction; }
    MeshEntity* GetEntity() const { return m_Entity.get(); }
    ::Entity* GetOverlay() const { return m_Overlay.get(); }

    std::uint32_t CellX;
    std::uint32_t CellY;
    // Cells covered towards the next cell, 0 to 1.
    float Progress = 0.0f;
    bool Active = true;
    bool Frozen = false;

private:
    void StartAnimation();

    Direction m_Direction;
    float m_BaseY;
    float m_Size;
    ::Scene* m_Scene;
    res::QMesh* m_Mesh;
    std::vector<Material*> m_Materials;
    std::unique_ptr<MeshEntity> m_Entity;
    std::unique_ptr<::Entity> m_Overlay;
};

// Whether two active units in one row or one column are within COLLISION_RADIUS.
bool UnitsCollide(const BaseUnit& a, const BaseUnit& b);

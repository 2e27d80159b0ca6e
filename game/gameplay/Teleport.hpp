// The teleport pair of a level: two cells joined to each other, each showing
// a turning mesh.
#pragma once

#include <cstdint>
#include <memory>

#include "game/gameplay/Direction.hpp"

class Material;
class MeshEntity;
class Scene;

namespace res {
class QMesh;
} // namespace res

struct Teleport {
    // Fetches "Tex_Teleport" and "Msh_Teleport" and puts an entity on each cell.
    Teleport(::Scene* scene, std::uint32_t x1, std::uint32_t y1, std::uint32_t x2, std::uint32_t y2, Direction exit1,
             Direction exit2);
    // Unregisters and deletes both entities, unlocks the mesh, deletes the material.
    ~Teleport();
    Teleport(const Teleport&) = delete;
    Teleport& operator=(const Teleport&) = delete;

    // Turns both meshes with the game clock.
    void Update();

    ::Scene* Scene;
    std::unique_ptr<::Material> Material;
    // Locked.
    res::QMesh* Mesh = nullptr;
    std::unique_ptr<MeshEntity> Entity1;
    std::unique_ptr<MeshEntity> Entity2;
    std::uint32_t X1;
    std::uint32_t Y1;
    std::uint32_t X2;
    std::uint32_t Y2;
    // The way a unit leaves each cell.
    Direction Exit1;
    Direction Exit2;
};

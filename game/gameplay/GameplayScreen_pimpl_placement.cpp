// A minimal placement of obstacles and a HUD without layout, until the full
// obstacle, debris and HUD code replaces this file: each obstacle shows its
// first mesh with its first material, upright, and no debris is scattered.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/OBSTACLE_DEF.hpp"

void GameplayScreen_pimpl::PlaceObstacle(const OBSTACLE_DEF& def, float x, float z)
{
    if (def.Materials.empty())
        return;
    auto entity = std::make_shared<MeshEntity>(def.Meshes.front(), def.Materials.front().get());
    entity->Position = {x, Scene->GetGroundHeight(x, z) + def.BaseYMin, z};
    entity->Scale = def.Size;
    entity->WorldValid = false;
    Scene->RegisterEntity(entity.get());
    ObstacleEntities.push_back(std::move(entity));
}

void GameplayScreen_pimpl::PlaceDebris() {}

void GameplayScreen_pimpl::LayoutHud() {}

// The level's obstacles and debris.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "game/engine/Ground.hpp"
#include "game/engine/Scene.hpp"
#include "game/gameplay/ObstaclePlacement.hpp"

// The global qualifier selects the free function; without it the name would find this member.
void GameplayScreen_pimpl::PlaceObstacle(const OBSTACLE_DEF& def, float x, float z)
{
    ::PlaceObstacle(*Scene, def, x, z, ObstacleEntities, ObstacleParticles);
}

void GameplayScreen_pimpl::PlaceDebris()
{
    // A scene without ground passes this empty list as its debris counts.
    static const std::vector<float> NONE;
    const Ground* ground = Scene->GetGround();
    ::PlaceDebris(*Scene, ObstacleDefs, ground != nullptr ? ground->GetDesc().MeshDebrisCounts : NONE, Width, Height,
                  ObstacleEntities, ObstacleParticles);
}

/*
 * Hands BaseUnit the hero's fixed height, size and single material, facing no direction.
 */
#include "game/gameplay/HeroUnit.hpp"

#include "game/app/GameConstants.hpp"

HeroUnit::HeroUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, res::QMesh* mesh, Material* material)
    : BaseUnit(scene, cellX, cellY, DIRECTION_NONE, HERO_BASE_Y, HERO_SIZE, mesh, &material, 1)
{
}

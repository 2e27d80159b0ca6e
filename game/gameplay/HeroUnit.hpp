// The player's unit.
#pragma once

#include "game/gameplay/BaseUnit.hpp"

class HeroUnit : public BaseUnit {
public:
    // Standing, with "Msh_Hero" and the hero material.
    HeroUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, res::QMesh* mesh, Material* material);

    // Asked for while the hero was between cells.
    Direction WantedDirection = DIRECTION_NONE;
};

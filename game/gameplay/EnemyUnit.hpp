// An enemy on the grid, of one of the level's enemy types.
#pragma once

#include "game/gameplay/BaseUnit.hpp"

class EnemyType;

class EnemyUnit : public BaseUnit {
public:
    // With the type's mesh and materials.
    EnemyUnit(::Scene* scene, std::uint32_t cellX, std::uint32_t cellY, Direction direction, EnemyType* type);

    bool Chasing = false;
    std::uint32_t ChasedCells = 0;
    // Decisions since the last reversal, compared unsigned: a new enemy counts
    // as having made many, and its first increment wraps to 0.
    std::uint32_t TurnCount = 0xFFFFFFFF;
    // Not owned.
    EnemyType* Type;
};

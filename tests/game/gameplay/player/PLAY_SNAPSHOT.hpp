// What the automated player sees of a running level, as a player reads the
// screen: the walls, the teleport pair, the hero, the enemies and the items.
#pragma once

#include <cstdint>
#include <vector>

#include "game/gameplay/Direction.hpp"

namespace playertest {

struct SNAPSHOT_UNIT {
    std::uint32_t CellX = 0;
    std::uint32_t CellY = 0;
    Direction Moving = DIRECTION_NONE;
    // Cells covered towards the next cell.
    float Progress = 0.0f;
};

struct SNAPSHOT_ENEMY {
    SNAPSHOT_UNIT Unit;
    // Cells per second.
    float Speed = 1.0f;
    std::uint32_t AI = 0;
};

struct SNAPSHOT_ITEM {
    std::uint32_t CellX = 0;
    std::uint32_t CellY = 0;
    // An ItemType value.
    std::uint32_t Kind = 0;
};

struct SNAPSHOT_TELEPORT {
    std::uint32_t X1 = 0;
    std::uint32_t Y1 = 0;
    std::uint32_t X2 = 0;
    std::uint32_t Y2 = 0;
    Direction Exit1 = DIRECTION_NONE;
    Direction Exit2 = DIRECTION_NONE;
};

struct PLAY_SNAPSHOT {
    // The game clock, in seconds.
    float Now = 0.0f;
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Row after row: index y x Width + x; 1 for a wall or an obstacle.
    std::vector<std::uint8_t> Blocked;
    bool HasTeleport = false;
    SNAPSHOT_TELEPORT Teleport;
    SNAPSHOT_UNIT Hero;
    // The queued key's direction.
    Direction HeroWanted = DIRECTION_NONE;
    // Cells per second, without the Speed power-up.
    float HeroSpeed = 2.5f;
    // An ItemType value, or 9 for none.
    std::uint32_t PowerUpState = 9;
    float PowerUpTime = 0.0f;
    float CollisionRadius = 0.6f;
    std::vector<SNAPSHOT_ENEMY> Enemies;
    std::vector<SNAPSHOT_ITEM> Items;
};

} // namespace playertest

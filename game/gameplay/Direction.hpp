// A step on the grid: a unit's movement, the camera heading, a teleport's exit.
#pragma once

#include <cstdint>

enum Direction : std::uint32_t {
    DIRECTION_NONE = 0,
    // Column x - 1.
    DIRECTION_MINUS_X = 1,
    // Column x + 1.
    DIRECTION_PLUS_X = 2,
    // Row y + 1.
    DIRECTION_PLUS_Z = 3,
    // Row y - 1.
    DIRECTION_MINUS_Z = 4,
};

// The column step: -1 for -X, +1 for +X, else 0.
constexpr int DirectionDX(Direction d)
{
    return d == DIRECTION_MINUS_X ? -1 : d == DIRECTION_PLUS_X ? 1 : 0;
}

// The row step: +1 for +Z, -1 for -Z, else 0.
constexpr int DirectionDZ(Direction d)
{
    return d == DIRECTION_PLUS_Z ? 1 : d == DIRECTION_MINUS_Z ? -1 : 0;
}

// The yaw of a unit facing that way, in radians; 0 when standing.
constexpr float DirectionYaw(Direction d)
{
    constexpr float PI = 3.14159265358979f;
    switch (d) {
    case DIRECTION_MINUS_X:
        return PI;
    case DIRECTION_PLUS_Z:
        return PI / 2.0f;
    case DIRECTION_MINUS_Z:
        return 3.0f * PI / 2.0f;
    default:
        return 0.0f;
    }
}

constexpr Direction OppositeDirection(Direction d)
{
    switch (d) {
    case DIRECTION_MINUS_X:
        return DIRECTION_PLUS_X;
    case DIRECTION_PLUS_X:
        return DIRECTION_MINUS_X;
    case DIRECTION_PLUS_Z:
        return DIRECTION_MINUS_Z;
    case DIRECTION_MINUS_Z:
        return DIRECTION_PLUS_Z;
    default:
        return DIRECTION_NONE;
    }
}

// The first of +X, -X, +Z, -Z that canLeave allows, or none: the way out of a
// teleport and an enemy's first move.
template <typename CanLeave>
constexpr Direction FirstFreeDirection(CanLeave canLeave)
{
    for (const Direction d : {DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z})
        if (canLeave(d))
            return d;
    return DIRECTION_NONE;
}

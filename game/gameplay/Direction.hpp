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

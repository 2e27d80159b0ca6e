/*
 * Translates between arrow keys and grid directions through one table, whose row comes from the
 * camera heading and whose column comes from the key. Both lookups share the row choice, so they
 * stay inverse to each other.
 */
#include "tests/game/gameplay/player/ArrowKeys.hpp"

#include <windows.h>

namespace playertest {

namespace {

constexpr std::uint32_t ARROWS[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

// By heading 3, 4, 1, 2, then by Left, Right, Up, Down.
constexpr Direction RELATIVE[4][4] = {
    {DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
    {DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z},
    {DIRECTION_MINUS_Z, DIRECTION_PLUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
    {DIRECTION_PLUS_Z, DIRECTION_MINUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
};

// A fixed camera uses row 0, as does a heading of +Z or none.
int HeadingRow(Direction heading, bool rotating)
{
    if (!rotating)
        return 0;
    switch (heading) {
    case DIRECTION_MINUS_Z:
        return 1;
    case DIRECTION_MINUS_X:
        return 2;
    case DIRECTION_PLUS_X:
        return 3;
    default:
        return 0;
    }
}

} // namespace

Direction DirectionOfArrowKey(std::uint32_t vk, Direction heading, bool rotating)
{
    for (int key = 0; key < 4; ++key)
        if (ARROWS[key] == vk)
            return RELATIVE[HeadingRow(heading, rotating)][key];
    return DIRECTION_NONE;
}

// Each row holds every direction once, so the key is unique: heading +X, wanting +X gives Up.
// DIRECTION_NONE is in no row and gives 0.
std::uint32_t ArrowKeyFor(Direction wanted, Direction heading, bool rotating)
{
    const int row = HeadingRow(heading, rotating);
    for (int key = 0; key < 4; ++key)
        if (RELATIVE[row][key] == wanted)
            return ARROWS[key];
    return 0;
}

} // namespace playertest

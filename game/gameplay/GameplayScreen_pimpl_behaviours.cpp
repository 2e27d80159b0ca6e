#include "game/app/GameConstants.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"

namespace {

// The distance between two cell numbers, whichever is larger.
std::uint32_t Distance(std::uint32_t a, std::uint32_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

bool GameplayScreen_pimpl::HasLineOfSight(CELL_POS hero, CELL_POS enemy) const
{
    return (hero.Y == enemy.Y && Distance(hero.X, enemy.X) <= LOS_MAX_DIST) ||
           (hero.X == enemy.X && Distance(hero.Y, enemy.Y) <= LOS_MAX_DIST);
}

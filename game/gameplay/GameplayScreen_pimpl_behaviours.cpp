/*
 * Decides where an enemy goes next. ChooseEnemyDirection picks a behaviour by the type's AI
 * number, and the behaviours test neighbours with CanMove. Bouncing and random turning keep
 * straight on while they can, wandering may turn at any opening, and chasing reads the visit marks
 * the hero leaves in the cells. A chaser without a usable mark falls back to wandering. Random
 * picks share one global generator, so every pick changes those that follow.
 */
#include <vector>

#include "Common/Random.hpp"
#include "game/app/GameConstants.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ItemType.hpp"

namespace {

// The distance between two cell numbers, whichever is larger.
std::uint32_t Distance(std::uint32_t a, std::uint32_t b)
{
    // Subtracts the smaller from the larger, as an unsigned difference would otherwise wrap.
    return a > b ? a - b : b - a;
}

// Steps the shared generator once and takes the candidate it points at.
Direction PickRandom(const std::vector<Direction>& candidates)
{
    // The list must not be empty, or the remainder would divide by zero. The multiplication wraps
    // at 32 bits.
    common::g_RandomSeed = common::g_RandomSeed * 0x0BB38435u + 0x3619636Bu;
    return candidates[common::g_RandomSeed % candidates.size()];
}

// The order in which a chaser looks at its neighbours.
constexpr Direction CHASE_ORDER[] = {DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z};

constexpr std::uint32_t AI_BOUNCE = 0;
constexpr std::uint32_t AI_TURN_RANDOM = 1;
constexpr std::uint32_t AI_WANDER = 2;
constexpr std::uint32_t AI_CHASE_LIMITED = 3;
constexpr std::uint32_t AI_CHASE = 4;

// A chaser turns back toward the hero only after this many decisions without a reversal.
constexpr std::uint32_t MIN_TURNS_BEFORE_REVERSAL = 4;

} // namespace

bool GameplayScreen_pimpl::HasLineOfSight(CELL_POS hero, CELL_POS enemy) const
{
    return (hero.Y == enemy.Y && Distance(hero.X, enemy.X) <= LOS_MAX_DIST) ||
           (hero.X == enemy.X && Distance(hero.Y, enemy.Y) <= LOS_MAX_DIST);
}

// The index runs -X, +X, +Z, -Z, one less than the direction's value. The edge test comes first,
// so a neighbour outside the grid is not looked up.
bool GameplayScreen_pimpl::CanMove(std::uint32_t x, std::uint32_t y, std::uint32_t index) const
{
    const auto blocked = [this](std::uint32_t cx, std::uint32_t cy) { return Cells[cy * Width + cx].Blocked; };
    switch (index) {
    case 0:
        return x > 0 && !blocked(x - 1, y);
    case 1:
        return x < Width - 1 && !blocked(x + 1, y);
    case 2:
        return y < Height - 1 && !blocked(x, y + 1);
    case 3:
        return y > 0 && !blocked(x, y - 1);
    default:
        return false;
    }
}

Direction GameplayScreen_pimpl::ChooseEnemyDirection(EnemyUnit& enemy)
{
    switch (enemy.Type->Def->AI) {
    case AI_BOUNCE:
        return AiBounce(enemy);
    case AI_TURN_RANDOM:
        return AiTurnRandom(enemy);
    case AI_WANDER:
        return AiWander(enemy);
    case AI_CHASE_LIMITED:
    case AI_CHASE:
        return AiChase(enemy);
    default:
        return DIRECTION_NONE;
    }
}

// Goes on while the next cell is free, else gives the opposite direction without testing that
// side.
Direction GameplayScreen_pimpl::AiBounce(const EnemyUnit& enemy) const
{
    const Direction d = enemy.GetDirection();
    if (d != DIRECTION_NONE && CanMove(enemy.CellX, enemy.CellY, d - 1))
        return d;
    return OppositeDirection(d);
}

Direction GameplayScreen_pimpl::AiTurnRandom(const EnemyUnit& enemy) const
{
    const Direction d = enemy.GetDirection();
    if (d != DIRECTION_NONE && CanMove(enemy.CellX, enemy.CellY, d - 1))
        return d;
    // Straight on is blocked here, so the choice is among the sides and the way back, with equal
    // weight.
    std::vector<Direction> candidates;
    for (std::uint32_t i = 0; i < 4; ++i)
        if (CanMove(enemy.CellX, enemy.CellY, i))
            candidates.push_back(static_cast<Direction>(i + 1));
    return candidates.empty() ? DIRECTION_NONE : PickRandom(candidates);
}

// Turning back is kept for dead ends. At an open crossing the list holds three ways plus straight
// on again, so straight on has 2 chances in 4 and each side 1.
Direction GameplayScreen_pimpl::AiWander(const EnemyUnit& enemy) const
{
    const Direction d = enemy.GetDirection();
    const Direction reverse = OppositeDirection(d);
    std::vector<Direction> candidates;
    for (std::uint32_t i = 0; i < 4; ++i)
        if (static_cast<Direction>(i + 1) != reverse && CanMove(enemy.CellX, enemy.CellY, i))
            candidates.push_back(static_cast<Direction>(i + 1));
    // Straight on counts twice.
    if (d != DIRECTION_NONE && CanMove(enemy.CellX, enemy.CellY, d - 1))
        candidates.push_back(d);
    if (!candidates.empty())
        return PickRandom(candidates);
    if (reverse != DIRECTION_NONE && CanMove(enemy.CellX, enemy.CellY, reverse - 1))
        return reverse;
    return DIRECTION_NONE;
}

Direction GameplayScreen_pimpl::AiChase(EnemyUnit& enemy)
{
    const bool shielded = PowerUpState == ITEM_SHIELD;
    // The sighting counts as cell 1, so a limit of 5 would end the chase four decisions later. A
    // chase that ends here is not taken up again before the next decision.
    if (enemy.Chasing) {
        ++enemy.ChasedCells;
        if (shielded)
            enemy.Chasing = false;
        else if (enemy.Type->Def->AI == AI_CHASE_LIMITED && enemy.ChasedCells >= AI_3_CHASING_CELL_COUNT)
            enemy.Chasing = false;
    } else if (!shielded && HasLineOfSight({Hero->CellX, Hero->CellY}, {enemy.CellX, enemy.CellY})) {
        enemy.Chasing = true;
        enemy.ChasedCells = 1;
    }

    const Direction reverse = OppositeDirection(enemy.GetDirection());
    Direction result = DIRECTION_NONE;
    bool decided = false;
    if (enemy.Chasing) {
        // A chaser follows the newest mark of the hero's trail; under Attack it flees along the oldest.
        const bool fleeing = PowerUpState == ITEM_ATTACK;
        // The start values lose to any real mark. A chaser ignores unvisited cells, as 0 is not
        // above 0: marks 120, 135 and 0 lead to 135. When fleeing, an unvisited cell wins with 0,
        // which the test below rejects, so the enemy wanders. Equal marks go to the earlier
        // direction in CHASE_ORDER.
        std::uint32_t best = fleeing ? 0xFFFFFFFF : 0;
        Direction bestDir = DIRECTION_NONE;
        for (const Direction d : CHASE_ORDER) {
            if (!CanMove(enemy.CellX, enemy.CellY, d - 1))
                continue;
            const std::uint32_t v =
                GetCell(enemy.CellX + DirectionDX(d), enemy.CellY + DirectionDZ(d)).HeroVisit;
            if (fleeing ? v < best : v > best) {
                best = v;
                bestDir = d;
            }
        }
        // A reversal too soon after the last one is refused, which keeps a chaser from swinging
        // back and forth between two cells.
        if (best > 0 && best < 0xFFFFFFFF && !(bestDir == reverse && enemy.TurnCount < MIN_TURNS_BEFORE_REVERSAL)) {
            result = bestDir;
            decided = true;
        }
    }
    if (!decided)
        result = AiWander(enemy);

    // Wandering back out of a dead end resets the count too. After a reversal, four other
    // decisions must pass before the trail may turn the enemy again.
    enemy.TurnCount = result == reverse ? 0 : enemy.TurnCount + 1;
    return result;
}

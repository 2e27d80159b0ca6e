/*
 * Copies the running level into a plain snapshot, has the planner choose a way from it and turns
 * that way into an arrow key. The snapshot is built anew for each choice, while the planner lives
 * on between choices because it remembers when the item count last changed.
 */
#include "tests/game/gameplay/player/AutoPlayer.hpp"

#include "game/app/GameConstants.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/Teleport.hpp"
#include "tests/game/gameplay/player/ArrowKeys.hpp"

namespace playertest {

namespace {

SNAPSHOT_UNIT ReadUnit(const BaseUnit& unit)
{
    return {unit.CellX, unit.CellY, unit.GetDirection(), unit.Progress};
}

} // namespace

PLAY_SNAPSHOT AutoPlayer::ReadSnapshot(const GameplayScreen_pimpl& level)
{
    PLAY_SNAPSHOT s;
    // The planner measures its STUCK_SECONDS against this clock.
    s.Now = g_GameTimer.GetTotal();
    s.Width = level.Width;
    s.Height = level.Height;
    s.Blocked.reserve(level.Cells.size());
    // Keeps the order of Cells, which must run row by row: a snapshot cell is found at y * Width +
    // x.
    for (const MAP_CELL& cell : level.Cells)
        s.Blocked.push_back(cell.Blocked ? 1 : 0);
    if (level.Teleport) {
        const ::Teleport& t = *level.Teleport;
        s.HasTeleport = true;
        s.Teleport = {t.X1, t.Y1, t.X2, t.Y2, t.Exit1, t.Exit2};
    }
    s.Hero = ReadUnit(*level.Hero);
    s.HeroWanted = level.Hero->WantedDirection;
    s.HeroSpeed = HERO_SPEED;
    s.PowerUpState = level.PowerUpState;
    s.PowerUpTime = level.PowerUpTime;
    s.CollisionRadius = COLLISION_RADIUS;
    // Inactive enemies are left out, so they add no danger to the plan.
    for (const auto& enemy : level.Enemies)
        if (enemy->Active)
            s.Enemies.push_back({ReadUnit(*enemy), enemy->Type->Def->Speed, enemy->Type->Def->AI});
    for (const auto& item : level.Items)
        s.Items.push_back({item->CellX, item->CellY, item->Kind});
    return s;
}

std::uint32_t AutoPlayer::ChooseKey()
{
    if (!m_Level.Hero->Active)
        return 0;
    const PLAY_SNAPSHOT s = ReadSnapshot(m_Level);
    const Direction key = AutoPlanner::KeyToPress(s, m_Planner.Plan(s));
    // With the camera turning and the hero heading -X, the way -Z is the left key; with a fixed
    // camera it is the down key.
    return key == DIRECTION_NONE ? 0 : ArrowKeyFor(key, m_Level.Heading, g_CameraRotating);
}

} // namespace playertest

// The hero's way from cell centre to cell centre, the teleports, the camera
// heading that follows it, the touches between the hero and the enemies, and
// the enemies' own movement.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <numbers>

#include "Common/Smooth.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/Teleport.hpp"

// Decides at a cell's centre: the wanted direction first, then straight on, else a stop. A wish
// that is blocked here is kept and tried again at the next centre, so a turn can be asked for
// early.
Direction GameplayScreen_pimpl::ChooseHeroDirection()
{
    HeroUnit& hero = *Hero;
    const Direction wanted = hero.WantedDirection;
    // CanMove takes the direction less one, so DIRECTION_NONE has to be ruled out first.
    if (wanted != DIRECTION_NONE && CanMove(hero.CellX, hero.CellY, wanted - 1)) {
        hero.WantedDirection = DIRECTION_NONE;
        return wanted;
    }
    const Direction current = hero.GetDirection();
    if (current != DIRECTION_NONE && CanMove(hero.CellX, hero.CellY, current - 1))
        return current;
    return DIRECTION_NONE;
}

void GameplayScreen_pimpl::SetHeading(Direction heading)
{
    if (heading == DIRECTION_NONE)
        return;
    // The smoothing starts only on a real change; restarting it for the same heading would disturb
    // a turn in progress. A DirectionYaw of 0 gives a target of pi/2.
    if (heading != Heading)
        CameraYaw.SetTarget(common::WrapAngle(std::numbers::pi_v<float> / 2.0f - DirectionYaw(heading)),
                            CAMERA_ANGLE_SMOOTH_TIME, g_GameTimer.GetTotal());
    Heading = heading;
}

// With DO_NOT_TURN_BACK_CAMERA set, only a turn to the side moves the camera. If the heading is +X
// and the hero reverses to -X, the heading stays +X, and so does the meaning of the arrow keys.
// DIRECTION_NONE passes the test but is ignored by SetHeading.
void GameplayScreen_pimpl::ApplyHeadingRule(Direction direction)
{
    if (!DO_NOT_TURN_BACK_CAMERA || (direction != Heading && direction != OppositeDirection(Heading)))
        SetHeading(direction);
}

Direction GameplayScreen_pimpl::FindExitDirection(std::uint32_t x, std::uint32_t y) const
{
    return FirstFreeDirection([&](Direction d) { return CanMove(x, y, d - 1); });
}

// Progress runs from 0 at the hero's cell to 1 at the next one. The hero must have a direction,
// which StepPlay checks. The crossing test holds in just one step: with a threshold of 0.8, going
// from 0.75 to 0.85 takes the item, and the next step starts beyond it.
void GameplayScreen_pimpl::StepHero(float dt)
{
    HeroUnit& hero = *Hero;
    const float step = dt * (PowerUpState == ITEM_SPEED ? HERO_SUPER_SPEED : HERO_SPEED);
    // The item ahead goes shortly before the hero reaches its cell.
    if (hero.Progress < COLLECT_ITEM_PROGRESS && COLLECT_ITEM_PROGRESS <= hero.Progress + step) {
        const Direction d = hero.GetDirection();
        const std::uint32_t x = hero.CellX + DirectionDX(d);
        const std::uint32_t y = hero.CellY + DirectionDZ(d);
        if (GetCell(x, y).Item != nullptr)
            CollectItem(x, y);
    }
    // The step was fixed before the item was taken, so a speed item picked up just now counts from
    // the next step.
    hero.Progress += step;
    // What exceeds a whole cell is carried over: 1.2 becomes 0.2 in the new cell if the hero goes
    // on.
    while (hero.Progress >= 1.0f) {
        const Direction d = hero.GetDirection();
        hero.CellX += DirectionDX(d);
        hero.CellY += DirectionDZ(d);
        MarkHeroVisit(hero.CellX, hero.CellY);

        if (Teleport) {
            const bool first = hero.CellX == Teleport->X1 && hero.CellY == Teleport->Y1;
            const bool second = hero.CellX == Teleport->X2 && hero.CellY == Teleport->Y2;
            // Arriving at one end puts the hero on the other, facing its exit. The loop ends with
            // the progress at 0, so the far end is not tested as an arrival and does not send him
            // back.
            if (first || second) {
                hero.CellX = first ? Teleport->X2 : Teleport->X1;
                hero.CellY = first ? Teleport->Y2 : Teleport->Y1;
                const Direction exit = first ? Teleport->Exit2 : Teleport->Exit1;
                hero.SetDirection(exit);
                // Bypasses ApplyHeadingRule, so the camera turns to the exit even when it is
                // opposite to the old heading.
                SetHeading(exit);
                hero.WantedDirection = DIRECTION_NONE;
                hero.Progress = 0.0f;
                MarkHeroVisit(hero.CellX, hero.CellY);
                PlayLevelSound(SOUND_TELEPORT);
                break;
            }
        }

        const Direction next = ChooseHeroDirection();
        hero.SetDirection(next);
        ApplyHeadingRule(next);
        hero.Progress = next == DIRECTION_NONE ? 0.0f : hero.Progress - 1.0f;
        // The bubbles stream only while the hero moves.
        if (PowerUpState == ITEM_SPEED && SpeedBubbles)
            SpeedBubbles->EmitterOn = next != DIRECTION_NONE;
    }
    hero.UpdateEntityPositions();
}

// Shield and freeze suspend all contacts. A defeated enemy is only marked inactive, because
// erasing it would break this loop; StepPlay removes it afterwards.
void GameplayScreen_pimpl::TestContacts()
{
    if (PowerUpState == ITEM_SHIELD || PowerUpState == ITEM_FREEZE)
        return;
    for (const std::shared_ptr<EnemyUnit>& enemy : Enemies) {
        if (!UnitsCollide(*Hero, *enemy))
            continue;
        if (PowerUpState == ITEM_ATTACK) {
            Score += enemy->Type->Def->PointsForKill;
            common::VEC3 at = enemy->GetPosition();
            at.y = Scene->GetGroundHeight(at.x, at.z) + DEATH_BUBBLES_Y;
            SpawnTimedEffect(L"Death", at, 3.0f);
            PlayLevelSound(SOUND_DEFEAT);
            enemy->Active = false;
        } else if (!g_Invincible) {
            KillHero();
            // One death is enough; going on could kill the hero twice in one step.
            return;
        }
    }
}

// Starts the death but takes no life yet: UpdateDeath does that after the fade. Hence a count of 1
// here means the last life.
void GameplayScreen_pimpl::KillHero()
{
    Hero->Active = false;
    DeathTime = 0.0f;
    Hero->GetEntity()->Visible = false;
    common::VEC3 at = Hero->GetPosition();
    at.y = Scene->GetGroundHeight(at.x, at.z) + DEATH_BUBBLES_Y;
    SpawnTimedEffect(L"Death", at, 3.0f);
    if (Lives == 1)
        PlayGameOverSound();
    else
        PlayLevelSound(SOUND_DEFEATED);
    // Update releases the sound once the hero is active again.
    HoldSpeedSound();
}

void GameplayScreen_pimpl::MoveEnemies(float dt)
{
    for (const std::shared_ptr<EnemyUnit>& enemy : Enemies) {
        if (!enemy->Active || enemy->GetDirection() == DIRECTION_NONE)
            continue;
        enemy->Progress += enemy->Type->Def->Speed * dt;
        // An enemy may cross several cells in one step. It enters the new cell before its next
        // direction is chosen, and the remainder is kept: 1.3 goes on as 0.3. At a dead end the
        // remainder is dropped.
        while (enemy->Progress >= 1.0f) {
            const Direction d = enemy->GetDirection();
            enemy->CellX += DirectionDX(d);
            enemy->CellY += DirectionDZ(d);
            const Direction next = ChooseEnemyDirection(*enemy);
            enemy->SetDirection(next);
            if (next == DIRECTION_NONE) {
                enemy->Progress = 0.0f;
                break;
            }
            enemy->Progress -= 1.0f;
        }
        enemy->UpdateEntityPositions();
    }
}

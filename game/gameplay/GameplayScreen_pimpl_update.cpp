// The frame step of a running level and the keys that steer it.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <algorithm>
#include <cmath>

#include <windows.h>

#include "Common/MathQuaternion.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Entity.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/ParticleEntity.hpp"
#include "game/engine/Scene.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/ENEMY_TYPE_DEF.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/FormatTime.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/Teleport.hpp"

namespace {

// Results of Update; StepPlay and UpdateDeath return only the first two.
constexpr std::uint32_t UPDATE_CONTINUE = 0;
constexpr std::uint32_t UPDATE_LOST = 2;
constexpr std::uint32_t UPDATE_WON = 3;
constexpr std::uint32_t UPDATE_MENU = 4;

// A frame after a long stall is cut into no more slices than this.
constexpr std::uint32_t MAX_PLAY_SLICES = 1000;

// The tick sound's last ten seconds.
constexpr float TIME_TICK_SECONDS = 10.0f;

// The arrows relative to the heading, by heading 3, 4, 1, 2 (columns) and
// Left, Right, Up, Down (rows).
constexpr Direction ROTATED_ARROWS[4][4] = {
    {DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_MINUS_Z, DIRECTION_PLUS_Z},
    {DIRECTION_PLUS_X, DIRECTION_MINUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z},
    {DIRECTION_PLUS_Z, DIRECTION_MINUS_Z, DIRECTION_MINUS_X, DIRECTION_PLUS_X},
    {DIRECTION_MINUS_Z, DIRECTION_PLUS_Z, DIRECTION_PLUS_X, DIRECTION_MINUS_X},
};

// Down is the default, so only the four arrow keys may be passed.
std::size_t ArrowRow(std::uint32_t key)
{
    switch (key) {
    case VK_LEFT:
        return 0;
    case VK_RIGHT:
        return 1;
    case VK_UP:
        return 2;
    default:
        return 3;
    }
}

// Column 0 serves +Z and DIRECTION_NONE, and is also the one OnKeyDown uses when the camera does
// not rotate.
std::size_t HeadingColumn(Direction heading)
{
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

int WholeSeconds(float seconds)
{
    return static_cast<int>(std::trunc(seconds));
}

} // namespace

// Advances the visuals, then the play, then reports how the level stands. A loss returns from
// inside the play loop and so comes before a win, and a win comes before a request for the menu.
std::uint32_t GameplayScreen_pimpl::Update(bool active)
{
    if (!active)
        return UPDATE_CONTINUE;
    const float now = g_GameTimer.GetTotal();
    const float dt = g_GameTimer.GetDelta();

    Scene->Update();
    UpdateFloatingIndicators(dt);
    UpdateItemRotation();
    UpdateTimedEffects(dt);
    UpdateFadeOverlay();
    if (Teleport)
        Teleport->Update();

    // The visual steps above also run during pause and free camera; only the play itself stops.
    if (!Paused && !FreeCamera) {
        // Pause, death and the menu all hold the speed sound. It is released here, in the first
        // frame that really plays, so none of them has to resume it.
        if (m_SpeedSoundHeld && Hero->Active)
            ReleaseSpeedSound();
        const std::uint32_t slices = CountPlaySlices(dt);
        // CountPlaySlices returns at least 1, so the division is always defined.
        const float slice = dt / static_cast<float>(slices);
        // Stops once the last point is taken, so no later slice can kill a hero who has already
        // won.
        for (std::uint32_t i = 0; i < slices && PointsCollected != PointsTotal; ++i) {
            if (StepPlay(slice, now) == UPDATE_LOST) {
                HoldSpeedSound();
                return UPDATE_LOST;
            }
        }
        // The camera and the bubbles need only the final position, so they follow once per frame
        // with the whole dt.
        UpdateCamera(dt);
        if (SpeedBubbles) {
            SpeedBubbles->Position = Hero->GetEntity()->Position;
            SpeedBubbles->WorldValid = false;
        }
    }
    if (FreeCamera)
        MoveFreeCamera(dt);

    if (PointsCollected == PointsTotal) {
        PlayWinSound();
        HoldSpeedSound();
        return UPDATE_WON;
    }
    if (MenuRequested) {
        // Cleared so that returning to the level does not open the menu again.
        MenuRequested = false;
        if (FreeCamera)
            ToggleFreeCamera();
        HoldSpeedSound();
        return UPDATE_MENU;
    }
    return UPDATE_CONTINUE;
}

// Cuts the frame so that the fastest unit moves no further in a slice than the smaller window.
// With dt 0.5, speed 4 and a window of 0.25 that is 2 / 0.25 = 8 slices. The hero's higher speed
// is always counted, since a speed item may be taken midway.
std::uint32_t GameplayScreen_pimpl::CountPlaySlices(float dt) const
{
    float speed = std::max(HERO_SPEED, HERO_SUPER_SPEED);
    for (const std::shared_ptr<EnemyUnit>& enemy : Enemies)
        speed = std::max(speed, enemy->Type->Def->Speed);
    // An item is taken when the progress crosses its threshold, and a touch is
    // seen only while two units are within the radius: a longer slice could jump over either.
    float limit = 1.0f;
    for (const float window : {COLLECT_ITEM_PROGRESS, COLLISION_RADIUS})
        if (window > 0.0f)
            limit = std::min(limit, window);
    const float slices = std::ceil(dt * speed / limit);
    // Written as a negation so that a NaN also gives one slice, as a dt of zero does.
    if (!(slices > 1.0f))
        return 1;
    // Compared as a float before the cast, which is undefined for values beyond the integer's
    // range.
    return slices < static_cast<float>(MAX_PLAY_SLICES) ? static_cast<std::uint32_t>(slices) : MAX_PLAY_SLICES;
}

// One slice of play. Contacts are tested after the hero's move and before the enemies', so an
// enemy's move is seen in the next slice. The power-up's time stands still while the hero is dead.
std::uint32_t GameplayScreen_pimpl::StepPlay(float dt, float now)
{
    UpdateTimeLimit(dt);
    if (Hero->Active) {
        UpdatePowerUpTimer(dt);
        if (Hero->GetDirection() != DIRECTION_NONE)
            StepHero(dt);
        TestContacts();
        // Runs backwards, so an erase shifts only entries already visited.
        for (std::size_t i = Enemies.size(); i-- > 0;)
            if (!Enemies[i]->Active)
                Enemies.erase(Enemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Not an else branch: a hero killed just above starts his death time in this same slice.
    if (!Hero->Active && UpdateDeath(dt, now) == UPDATE_LOST)
        return UPDATE_LOST;
    if (PowerUpState != ITEM_FREEZE)
        MoveEnemies(dt);
    return UPDATE_CONTINUE;
}

void GameplayScreen_pimpl::UpdateTimeLimit(float dt)
{
    // Zero stands both for no limit and for a clock that has run out.
    if (TimeLeft <= 0.0f)
        return;
    const float t = TimeLeft - dt;
    // Ticks when a whole second is crossed: 9.05 to 8.95 ticks, 8.9 to 8.8 does not. Going from
    // 0.3 to -0.1 truncates to 0 both times, so the end needs its own test.
    if (t <= TIME_TICK_SECONDS && (WholeSeconds(t) != WholeSeconds(TimeLeft) || t <= 0.0f))
        PlayLevelSound(SOUND_TIME);
    TimeLeft = t;
    if (t > 0.0f) {
        const auto whole = static_cast<std::uint32_t>(WholeSeconds(t));
        // The text is rebuilt only when the shown second changes.
        if (whole != WholeSecondsLeft) {
            WholeSecondsLeft = whole;
            TimeText = FormatTime(whole);
        }
    } else {
        // Running out of time only stops the clock.
        TimeLeft = 0.0f;
        WholeSecondsLeft = 0;
        TimeText = L"0";
    }
}

void GameplayScreen_pimpl::UpdatePowerUpTimer(float dt)
{
    if (PowerUpState == POWER_UP_NONE)
        return;
    const float t = PowerUpTime - dt;
    if (NextBubbleToggle < BubbleToggleTimes.size()) {
        const float e = BubbleToggleTimes[NextBubbleToggle];
        // True in the step that reaches the blink time from above: with a blink at 1, going from
        // 1.05 to 0.95 toggles.
        if (e < PowerUpTime && e >= t) {
            ToggleBubbles();
            ++NextBubbleToggle;
        }
    }
    PowerUpTime = t;
    if (t <= 0.0f)
        LeavePowerUp();
}

// Waits out the fade after KillHero, then either ends the game or takes a life and puts the hero
// back at the start.
std::uint32_t GameplayScreen_pimpl::UpdateDeath(float dt, float now)
{
    DeathTime += dt;
    if (DeathTime < START_FADE_IN_TIME)
        return UPDATE_CONTINUE;
    if (Lives <= 1) {
        SetLives(0);
        return UPDATE_LOST;
    }
    SetLives(Lives - 1);
    // Restarts the fade-in that UpdateFadeOverlay computes from this time.
    SpawnTime = now;
    Hero->Respawn(HeroStartX, HeroStartY);
    Hero->WantedDirection = DIRECTION_NONE;
    Hero->GetEntity()->Visible = true;
    MarkHeroVisit(HeroStartX, HeroStartY);
    LeavePowerUp();
    // Every respawn begins under a shield, so an enemy near the start cannot kill the hero at
    // once.
    EnterPowerUp(ITEM_SHIELD);
    return UPDATE_CONTINUE;
}

bool GameplayScreen_pimpl::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (FreeCamera)
            return true;
        if (key == VK_DOWN) {
            // A held Down repeats; it reverses the hero only once.
            if (g_CameraRotating && ReverseLatched)
                return true;
            ReverseLatched = true;
        }
        // With a rotating camera the arrows are relative to the heading: for -X, Up gives -X, Down
        // +X and Left -Z. Otherwise column 0 gives fixed directions.
        const Direction d = ROTATED_ARROWS[ArrowRow(key)][g_CameraRotating ? HeadingColumn(Heading) : 0];
        HeroUnit& hero = *Hero;
        if (hero.GetDirection() != DIRECTION_NONE) {
            // A moving hero only notes the wish, which ChooseHeroDirection takes up at a cell's
            // centre; a later key replaces it. A standing hero starts at once, or the key is
            // dropped if the way is blocked.
            hero.WantedDirection = d;
        } else if (CanMove(hero.CellX, hero.CellY, d - 1)) {
            hero.SetDirection(d);
            ApplyHeadingRule(d);
            hero.Progress = 0.0f;
            hero.WantedDirection = DIRECTION_NONE;
            if (PowerUpState == ITEM_SPEED && SpeedBubbles)
                SpeedBubbles->EmitterOn = true;
        }
        return true;
    }
    case VK_PAUSE:
    case 'P':
        Paused = !Paused;
        if (Paused) {
            g_GameTimer.Pause();
            HoldSpeedSound();
        } else {
            // The speed sound is not resumed here; Update does it when play goes on.
            g_GameTimer.Resume();
        }
        return true;
    case VK_ESCAPE:
        // Only a request: Update acts on it after the frame's play.
        MenuRequested = true;
        return true;
    case 'C':
        if (frame::IsKeyDown(VK_CONTROL))
            ToggleFreeCamera();
        return true;
    default:
        return true;
    }
}

bool GameplayScreen_pimpl::OnKeyUp(std::uint32_t key)
{
    if (key == VK_DOWN)
        ReverseLatched = false;
    return true;
}

void GameplayScreen_pimpl::HoldSpeedSound()
{
    // Lets several causes hold the sound in turn while it is paused only once. The flag is set
    // even when no speed sound plays.
    if (m_SpeedSoundHeld)
        return;
    m_SpeedSoundHeld = true;
    PauseSpeedSound();
}

void GameplayScreen_pimpl::ReleaseSpeedSound()
{
    m_SpeedSoundHeld = false;
    ResumeSpeedSound();
}

void GameplayScreen_pimpl::UpdateTimedEffects(float dt)
{
    for (std::size_t i = TimedEffects.size(); i-- > 0;) {
        TIMED_EFFECT& effect = TimedEffects[i];
        effect.TimeLeft -= dt;
        if (effect.TimeLeft <= 0.0f) {
            // The scene has only a raw pointer, so it must let go before the erase can destroy the
            // effect.
            Scene->UnregisterEntity(effect.Effect.get());
            TimedEffects.erase(TimedEffects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The angles come from the total time, not from added steps, so they do not drift with the frame
// rate.
void GameplayScreen_pimpl::UpdateItemRotation()
{
    const float now = g_GameTimer.GetTotal();
    // Four shared phases, picked by the cell's diagonal modulo 4: for cell (2, 5) the difference
    // -3 masked with 3 gives phase 1.
    common::QUATERNION turns[4];
    for (std::uint32_t k = 0; k < 4; ++k)
        turns[k] = common::QuaternionRotationY((now + 2.54f * static_cast<float>(k)) * ITEM_ROT_SPEED);
    const common::QUATERNION fast = common::QuaternionRotationY(2.0f * now * ITEM_ROT_SPEED);
    for (const std::shared_ptr<ITEM_DATA>& item : Items) {
        common::QUATERNION q;
        switch (item->Kind) {
        case ITEM_SHIELD:
        case ITEM_SPEED:
        case ITEM_TIME:
        case ITEM_FREEZE:
        case ITEM_LIFE:
            // Neighbours turn out of phase.
            q = turns[(item->CellX - item->CellY) & 3];
            break;
        case ITEM_ATTACK:
            q = fast;
            break;
        default:
            // The remaining kinds keep the orientation they have.
            continue;
        }
        item->Entity->Orientation = q;
        item->Entity->WorldValid = false;
        if (item->Particles) {
            item->Particles->Orientation = q;
            item->Particles->WorldValid = false;
        }
    }
}

void GameplayScreen_pimpl::UpdateFloatingIndicators(float dt)
{
    // Backwards for the same reason as in UpdateTimedEffects: the erase must not shift entries
    // still to be aged.
    for (std::size_t i = FloatingIndicators.size(); i-- > 0;) {
        FloatingIndicators[i].Age += dt;
        if (FloatingIndicators[i].Age >= TEXT_ENTITY_TIME)
            FloatingIndicators.erase(FloatingIndicators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

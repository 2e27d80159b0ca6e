// The power-ups Shield, Attack, Speed and Freeze: their overlays, the speed
// bubbles and sound, the frozen enemies, and the blinking before they end.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <audiere.h>

#include "game/app/GameConstants.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/engine/StateParticleEntity.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/sound/Sound.hpp"

// Only one power-up runs at a time, so the old one is ended first; otherwise its overlay, sound or
// frozen enemies would outlast it.
void GameplayScreen_pimpl::EnterPowerUp(std::uint32_t powerUp)
{
    if (PowerUpState != POWER_UP_NONE)
        LeavePowerUp();
    PowerUpState = powerUp;
    switch (powerUp) {
    case ITEM_SHIELD:
        PowerUpTime = ITEM_TIME_SHIELD;
        Hero->SetOverlay(std::make_unique<MeshEntity>(BubbleMesh, ShieldBubbleMaterial.get()));
        break;
    case ITEM_ATTACK:
        PowerUpTime = ITEM_TIME_ATTACK;
        Hero->SetOverlay(std::make_unique<MeshEntity>(BubbleMesh, AttackBubbleMaterial.get()));
        break;
    case ITEM_SPEED:
        PowerUpTime = ITEM_TIME_SPEED;
        // A standing hero gets no bubbles yet; OnKeyDown turns them on when he sets off.
        if (SpeedBubbles && Hero->GetDirection() != DIRECTION_NONE)
            SpeedBubbles->EmitterOn = true;
        if (sound::Sound* rakieta = Sounds[SOUND_RAKIETA]) {
            rakieta->Play();
            // The sound loops until LeavePowerUp stops it.
            rakieta->GetStream()->setRepeat(true);
        }
        break;
    case ITEM_FREEZE:
        PowerUpTime = ITEM_TIME_FREEZE;
        // Freezing marks the enemies that are active now. StepPlay also skips MoveEnemies during
        // this state, so the flag and overlay are not what holds them in place.
        for (const auto& enemy : Enemies) {
            if (!enemy->Active)
                continue;
            enemy->SetOverlay(std::make_unique<MeshEntity>(FrozenMesh, FrozenMaterial.get()));
            enemy->Frozen = true;
            enemy->UpdateAnimationSpeed();
        }
        break;
    default:
        break;
    }
    // The blinks whose time has already passed are skipped.
    NextBubbleToggle = 0;
    // The times must be in falling order. With {3, 2, 1} and a duration of 2.5 the index stops at
    // 1, so the first blink comes when 2 is left.
    while (NextBubbleToggle < BubbleToggleTimes.size() && BubbleToggleTimes[NextBubbleToggle] >= PowerUpTime)
        ++NextBubbleToggle;
}

// Undoes what EnterPowerUp did for the current state. Without a power-up it changes nothing, so
// callers need not check first.
void GameplayScreen_pimpl::LeavePowerUp()
{
    switch (PowerUpState) {
    case ITEM_SHIELD:
    case ITEM_ATTACK:
        Hero->RemoveOverlay();
        break;
    case ITEM_SPEED:
        if (sound::Sound* rakieta = Sounds[SOUND_RAKIETA])
            rakieta->Stop();
        if (SpeedBubbles)
            SpeedBubbles->EmitterOn = false;
        break;
    case ITEM_FREEZE:
        for (const auto& enemy : Enemies) {
            enemy->Frozen = false;
            enemy->UpdateAnimationSpeed();
            enemy->RemoveOverlay();
        }
        break;
    default:
        break;
    }
    // Cleared last, because the switch above needs the state to know what to undo.
    PowerUpState = POWER_UP_NONE;
}

// Flips the visibility of each overlay, so two calls restore it. Speed has no overlay and does not
// blink.
void GameplayScreen_pimpl::ToggleBubbles()
{
    const auto toggle = [](const BaseUnit& unit) {
        if (Entity* overlay = unit.GetOverlay())
            overlay->Visible = !overlay->Visible;
    };
    switch (PowerUpState) {
    case ITEM_SHIELD:
    case ITEM_ATTACK:
        toggle(*Hero);
        break;
    case ITEM_FREEZE:
        for (const auto& enemy : Enemies)
            toggle(*enemy);
        break;
    default:
        break;
    }
}

void GameplayScreen_pimpl::PauseSpeedSound()
{
    if (PowerUpState != ITEM_SPEED || Sounds[SOUND_RAKIETA] == nullptr)
        return;
    // Kept where it is, so the loop goes on from there.
    if (audiere::OutputStream* stream = Sounds[SOUND_RAKIETA]->GetStream())
        stream->stop();
}

// Between hold and release the power-up may have ended or the hero may have died; the loop then
// stays silent.
void GameplayScreen_pimpl::ResumeSpeedSound()
{
    if (PowerUpState != ITEM_SPEED || !Hero || !Hero->Active)
        return;
    if (sound::Sound* rakieta = Sounds[SOUND_RAKIETA]) {
        rakieta->Resume();
        rakieta->GetStream()->setRepeat(true);
    }
}

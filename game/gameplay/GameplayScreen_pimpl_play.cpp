// The steps of the frame update that loading a level uses too.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Common/Smooth.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/HeroUnit.hpp"

void GameplayScreen_pimpl::MarkHeroVisit(std::uint32_t x, std::uint32_t y)
{
    // Stamps the cell with the current frame number, overwriting the previous visit.
    GetCell(x, y).HeroVisit = frame::g_FrameNumber;
}

void GameplayScreen_pimpl::UpdateFadeOverlay()
{
    if (Paused) {
        Scene->OverlayColor = PAUSED_FULLSCREEN_COLOR;
        return;
    }
    const float now = g_GameTimer.GetTotal();
    const float dead = Hero && !Hero->Active ? DeathTime : 0.0f;
    // The spawn part falls from 1 to 0 over START_FADE_IN_TIME, while the death part grows with
    // DeathTime; the darker one wins.
    const float a = std::max(1.0f - (now - SpawnTime) / START_FADE_IN_TIME, dead);
    // Clamped before the cast, since a negative float has no defined unsigned value. An amount of
    // 0.5 gives 127, hence the colour 0x7F000000.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(std::trunc(a * 255.0f), 0.0f, 255.0f));
    Scene->OverlayColor = alpha << 24;
}

void GameplayScreen_pimpl::ResetCameraYaw()
{
    // Takes the smoothed yaw as it stands now, or zero when the camera does not rotate.
    Scene->Rig.Yaw = common::WrapAngle(g_CameraRotating ? CameraYaw.Evaluate(g_GameTimer.GetTotal()) : 0.0f);
    Scene->Rig.Valid = false;
}

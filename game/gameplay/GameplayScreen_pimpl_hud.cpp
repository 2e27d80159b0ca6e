// The level's HUD on the screens' canvas.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "game/app/I18n.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"

void GameplayScreen_pimpl::LayoutHud()
{
    // Only the width of the 2D area enters the layout, so it has to be repeated when that width
    // changes.
    Hud.Layout(frame::Get2DWidth());
}

void GameplayScreen_pimpl::DrawHud()
{
    // The free camera hides the indicators and texts, but the pause notice is still drawn over its
    // view.
    if (!FreeCamera) {
        DrawFloatingIndicators();
        DrawHudTexts();
    }
    if (Paused)
        Hud.DrawPause(*gfx2d::g_Canvas, I18n::Instance().MustGet(L"HUD_Pause"));
}

void GameplayScreen_pimpl::DrawHudTexts()
{
    Hud.DrawTexts(*gfx2d::g_Canvas, Lives, LevelLabel, PointsText, TimeText);
}

void GameplayScreen_pimpl::DrawFloatingIndicators()
{
    Hud.DrawFloatingIndicators(*gfx2d::g_Canvas, FloatingIndicators);
}

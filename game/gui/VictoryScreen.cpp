/*
 * Shows a framed closing text until a key or mouse press sets m_Command, which Update then
 * returns. The picture and text are chosen once, in the constructor.
 */
#include "game/gui/VictoryScreen.hpp"

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/gui/PanelDrawing.hpp"

VictoryScreen::VictoryScreen() : MenuBaseScreen(false)
{
    SetBackground(L"VictoryScreen");
    m_Text = I18n::Instance().MustGet(L"VictoryText");
}

bool VictoryScreen::OnKeyDown(std::uint32_t /*key*/)
{
    m_Command = SCREEN_DONE;
    return true;
}

bool VictoryScreen::OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton /*button*/,
                                  frame::MouseAction action)
{
    // Only the press counts: releasing a button that was already held when the screen opened does
    // not end it.
    if (action == frame::MouseAction::Press)
        m_Command = SCREEN_DONE;
    return true;
}

void VictoryScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& f = GUI_Victory_Frame;
    DrawFrame(f);
    const float m = GUI_Victory_TextMargin;
    canvas.SetFont(m_Font);
    canvas.SetColor(GUI_TextColor);
    panel::DrawPanelText(canvas, {f.left + m, f.top + m, f.right - m, f.bottom - m}, panel::TEXT_CENTERED, m_Text);
}

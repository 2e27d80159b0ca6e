/*
 * Asks whether to quit and turns the answer into a screen command. Yes and No are controls in a
 * GUI screen registered by the constructor and removed by the destructor; their callbacks and
 * OnKeyDown both end in m_Command, which Update returns. Nothing is closed here: the answer takes
 * effect only when the caller of Update acts on it.
 */
#include "game/gui/ExitQueryScreen.hpp"

#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

} // namespace

ExitQueryScreen::ExitQueryScreen(bool inGame) : MenuBaseScreen(inGame)
{
    if (!inGame)
        SetBackground(L"Bkg_Menu");
    // A missing text throws here, while there is still no registered GUI screen to undo.
    m_Question = I18n::Instance().MustGet(L"ExitQuery");
    m_YesCaption = I18n::Instance().MustGet(L"Yes");
    m_NoCaption = I18n::Instance().MustGet(L"No");

    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);
    const common::RECTF& f = GUI_ExitQuery_Frame;
    const float cx = (f.left + f.right) / 2;
    // Half the gap between the buttons, applied on either side of the centre. With cx 400, a gap
    // of 20 and buttons 80 wide, Yes covers 310 to 390 and No 410 to 490.
    const float h = GUI_ExitQuery_ButtonSpace / 2;
    const float bottom = f.bottom - GUI_ExitQuery_ButtonBottomMargin;
    const float top = bottom - GUI_ExitQuery_ButtonCY;
    // Adds a button with the shared hover callback and its own click callback. The returned
    // pointer is not an owning one: the GUI screen deletes the button.
    const auto add = [this](const common::RECTF& rect, const GuiPointCallback& click) {
        auto* button = new GuiControl(rect, false);
        m_GuiScreen->Add(button);
        button->OnEnterCallback = GuiHoverCallback::Of<&ExitQueryScreen::OnButtonEnter>(this);
        button->OnClickCallback = click;
        return button;
    };
    m_YesButton = add({cx - h - GUI_ExitQuery_ButtonCX, top, cx - h, bottom},
                      GuiPointCallback::Of<&ExitQueryScreen::OnYesButton>(this));
    m_NoButton = add({cx + h, top, cx + h + GUI_ExitQuery_ButtonCX, bottom},
                     GuiPointCallback::Of<&ExitQueryScreen::OnBackButton>(this));
}

ExitQueryScreen::~ExitQueryScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    // The buttons go along with the GUI screen, so no later mouse event can call into this
    // destroyed object.
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

void ExitQueryScreen::OnYesButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    PlayClickSound();
    m_Command = SCREEN_MENU_EXIT;
}

bool ExitQueryScreen::OnKeyDown(std::uint32_t key)
{
    // Enter and Space give the same command as the Yes button but bypass OnYesButton, and with it
    // the click sound.
    if (key == VK_RETURN || key == VK_SPACE)
        m_Command = SCREEN_MENU_EXIT;
    else if (key == VK_ESCAPE)
        m_Command = SCREEN_BACK;
    return true;
}

void ExitQueryScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& f = GUI_ExitQuery_Frame;
    DrawFrame(f);
    const float m = GUI_ExitQuery_TextMargin;

    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    panel::DrawButton(canvas, *m_YesButton);
    panel::DrawButton(canvas, *m_NoButton);

    canvas.SetFont(m_Font);
    canvas.SetColor(GUI_TextColor);
    // The question's area runs down to the frame's lower margin, behind the buttons, so a long
    // text would reach them.
    panel::DrawPanelText(canvas, {f.left + m, f.top + m, f.right - m, f.bottom - m}, panel::TEXT_LEFT, m_Question);
    canvas.SetColor(GUI_ButtonTextColor);
    panel::DrawPanelText(canvas, m_YesButton->Rect, panel::TEXT_CAPTION, m_YesCaption);
    panel::DrawPanelText(canvas, m_NoButton->Rect, panel::TEXT_CAPTION, m_NoCaption);
}

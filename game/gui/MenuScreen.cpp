/*
 * Drives one column of buttons from the mouse, through GUI callbacks, and from the keyboard,
 * through the key handlers; both share m_Focus and end in Choose. Choose turns a button index into
 * a command that waits in m_Command until Update takes it. An index therefore has to mean the same
 * button in the caption keys, in m_Buttons and in the commands from SCREEN_MENU_RESUME on. Outside
 * a game slot 0 stays null, and the loops over the buttons skip it.
 */
#include "game/gui/MenuScreen.hpp"

#include <d3dx9core.h>
#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gui/GuiSystem.hpp"

namespace {

// The captions' keys, in the order of the buttons and their commands.
const wchar_t* const g_MenuButtonKeys[MenuScreen::BUTTON_COUNT] = {
    L"MenuBtn_BackToGame", L"MenuBtn_NewGame", L"MenuBtn_HighScores", L"MenuBtn_Options",
    L"MenuBtn_Controls",   L"MenuBtn_Credits", L"MenuBtn_Exit",
};

constexpr unsigned long CAPTION_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

// The button frames of the sprite "MenuButton".
constexpr std::uint32_t FRAME_NORMAL = 0, FRAME_PRESSED = 1, FRAME_HIGHLIGHTED = 2;

} // namespace

MenuScreen::MenuScreen(bool inGame) : MenuBaseScreen(inGame)
{
    if (!inGame)
        SetBackground(L"Bkg_Menu");
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
        m_Captions[i] = I18n::Instance().MustGet(g_MenuButtonKeys[i]);

    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);
    // Focus starts on the first button that exists, index 1 outside a game.
    m_Focus = First();
    for (std::uint32_t i = First(); i < BUTTON_COUNT; ++i) {
        auto* button = new GuiControl(LayoutButtons(i), false);
        m_GuiScreen->Add(button);
        button->OnClickCallback = GuiPointCallback::Of<&MenuScreen::OnButtonClick>(this);
        button->OnEnterCallback = GuiHoverCallback::Of<&MenuScreen::OnButtonEnter>(this);
        m_Buttons[i] = button;
    }
}

MenuScreen::~MenuScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    // The button callbacks are bound to this object, so the GUI screen must not stay in the system
    // after it.
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

common::RECTF MenuScreen::LayoutButtons(std::uint32_t index)
{
    const float sx = frame::Get2DWidth() / 800.0f;
    const float sy = frame::Get2DHeight() / 600.0f;
    // The row follows the index, so outside a game the top slot stays empty. A 1600 x 1200 space
    // doubles every design coordinate.
    const float y = GUI_Menu_ButtonTop + static_cast<float>(index) * (GUI_Menu_ButtonCY + GUI_Menu_ButtonSpaceY);
    return {sx * GUI_Menu_ButtonLeft, sy * y, sx * GUI_Menu_ButtonRight, sy * (y + GUI_Menu_ButtonCY)};
}

void MenuScreen::Draw2D()
{
    DrawBackground();
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetColor(0xFFFFFFFF);
    canvas.SetSprite(m_ButtonSprite);
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i) {
        const GuiControl* button = m_Buttons[i];
        if (button == nullptr)
            continue;
        std::uint32_t frame = FRAME_NORMAL;
        // A press outranks the highlight, and keyboard states look the same as mouse states.
        if (button->Pressed || i == m_KeyPressed)
            frame = FRAME_PRESSED;
        else if (button->Hovered || i == m_Focus)
            frame = FRAME_HIGHLIGHTED;
        canvas.DrawRect(button->Rect, gfx2d::FRAME_COMPLEX + frame);
    }
    canvas.SetColor(GUI_ButtonTextColor);
    canvas.SetFont(m_Font);
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
        if (m_Buttons[i] != nullptr)
            canvas.DrawText_(m_Buttons[i]->Rect, CAPTION_FORMAT, m_Captions[i].c_str(),
                             static_cast<unsigned int>(m_Captions[i].size()));
}

ScreenCommand MenuScreen::Update(bool /*active*/)
{
    return TakeCommand();
}

void MenuScreen::OnResize()
{
    // This override replaces the base one, so the background band has to be refreshed here as
    // well.
    UpdateBackgroundRect();
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
        if (m_Buttons[i] != nullptr)
            m_Buttons[i]->Rect = LayoutButtons(i);
}

bool MenuScreen::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        // Only the press is noted; the choice falls on release. An arrow key in between moves
        // m_Focus but not the noted button.
        m_KeyPressed = m_Focus;
        break;
    case VK_ESCAPE:
        if (IsInGame())
            Choose(0);
        break;
    case VK_UP:
        // Wraps within the existing buttons: outside a game, up from 1 goes to 6.
        m_Focus = m_Focus == First() ? BUTTON_COUNT - 1 : m_Focus - 1;
        PlayHoverSound();
        break;
    case VK_DOWN:
        m_Focus = m_Focus == BUTTON_COUNT - 1 ? First() : m_Focus + 1;
        PlayHoverSound();
        break;
    default: break;
    }
    return true;
}

bool MenuScreen::OnKeyUp(std::uint32_t key)
{
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        // A release whose press this screen did not get, such as Enter held since an earlier
        // screen, chooses nothing.
        if (m_KeyPressed != NONE) {
            Choose(m_KeyPressed);
            m_KeyPressed = NONE;
        }
        break;
    // Releasing Esc drops a pending Enter or Space, whose own release then does nothing.
    case VK_ESCAPE: m_KeyPressed = NONE; break;
    default: break;
    }
    return true;
}

std::uint32_t MenuScreen::IndexOf(const GuiControl* control) const
{
    for (std::uint32_t i = 0; i < BUTTON_COUNT; ++i)
        if (m_Buttons[i] != nullptr && m_Buttons[i] == control)
            return i;
    return 0;
}

void MenuScreen::Choose(std::uint32_t index)
{
    PlayClickSound();
    // With SCREEN_MENU_RESUME at 1000, the options button at index 3 gives 1003.
    m_Command = static_cast<ScreenCommand>(SCREEN_MENU_RESUME + static_cast<std::int32_t>(index));
}

void MenuScreen::OnButtonClick(GuiControl* control, const common::VEC2& /*point*/)
{
    Choose(IndexOf(control));
}

void MenuScreen::OnButtonEnter(GuiControl* control)
{
    // Hovering moves the keyboard focus too, so the arrows go on from the button last entered.
    m_Focus = IndexOf(control);
    PlayHoverSound();
}

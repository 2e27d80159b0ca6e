/*
 * Shows the credits beside a column of icons, with one OK button. Construction gathers texts and
 * sprites, then hooks the button into a GUI screen of its own; a click or a closing key sets the
 * command that Update reports. Drawing works from the frame constants on each call, while the
 * button's rectangle is fixed at construction.
 */
#include "game/gui/CreditsScreen.hpp"

#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// The icons' tops below the text area's top: beside the code, graphics and
// sound parts of the text.
constexpr float ICON_TOPS[] = {52.0f, 108.0f, 164.0f};

} // namespace

CreditsScreen::CreditsScreen(bool inGame) : MenuBaseScreen(inGame)
{
    if (!inGame)
        SetBackground(L"Bkg_Menu");
    m_OkCaption = I18n::Instance().MustGet(L"OK");
    m_Text = I18n::Instance().MustGet(L"Credits");
    // The repository keeps ownership of the sprites, so these pointers hold only while their
    // entries stay in it.
    m_CodeIcon = gfx2d::g_SpriteRepository->GetSprite(L"Icon_Credits_Code");
    m_GraphicsIcon = gfx2d::g_SpriteRepository->GetSprite(L"Icon_Credits_Gfx");
    m_SoundIcon = gfx2d::g_SpriteRepository->GetSprite(L"Icon_Credits_Sfx");

    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);
    const common::RECTF& f = GUI_Credits_Frame;
    const float cx = (f.left + f.right) / 2;
    const float bottom = f.bottom - GUI_Credits_ButtonBottomMargin;
    // Centred in the frame and measured up from its bottom edge. The false makes the whole
    // rectangle clickable, not just the ellipse within it.
    m_OkButton = new GuiControl({cx - GUI_Credits_ButtonCX / 2, bottom - GUI_Credits_ButtonCY,
                                 cx + GUI_Credits_ButtonCX / 2, bottom},
                                false);
    m_GuiScreen->Add(m_OkButton);
    m_OkButton->OnEnterCallback = GuiHoverCallback::Of<&CreditsScreen::OnButtonEnter>(this);
    m_OkButton->OnClickCallback = GuiPointCallback::Of<&CreditsScreen::OnBackButton>(this);
}

CreditsScreen::~CreditsScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    // If the GUI screen is no longer registered, IndexOf gives NOT_FOUND, which lies past the end,
    // and RemoveAt does nothing.
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

bool CreditsScreen::OnKeyDown(std::uint32_t key)
{
    if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE)
        m_Command = SCREEN_BACK;
    return true;
}

void CreditsScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& f = GUI_Credits_Frame;
    DrawFrame(f);
    const float m = GUI_Credits_TextMargin;
    const float z = GUI_Credits_IconSize;
    const common::RECTF inner{f.left + m, f.top + m, f.right - m, f.bottom - m};

    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    panel::DrawButton(canvas, *m_OkButton);
    gfx2d::Sprite* const icons[] = {m_CodeIcon, m_GraphicsIcon, m_SoundIcon};
    // The index pairs each icon with its entry in ICON_TOPS, so both arrays and this bound must
    // change together. An inner top of 50 puts the icons at 102, 158 and 214.
    for (std::size_t i = 0; i < 3; ++i) {
        if (icons[i] == nullptr)
            continue;
        canvas.SetSprite(icons[i]);
        const float top = inner.top + ICON_TOPS[i];
        canvas.DrawRect({inner.left, top, inner.left + z, top + z}, gfx2d::FRAME_ALL);
    }

    canvas.SetFont(m_Font);
    canvas.SetColor(GUI_TextColor);
    // The text area begins half a margin right of the icon column, so centred lines are centred in
    // what remains of the frame, not in the frame itself.
    panel::DrawPanelText(canvas, {inner.left + z + m / 2, inner.top, inner.right, inner.bottom}, panel::TEXT_CENTERED,
                         m_Text);
    canvas.SetColor(GUI_ButtonTextColor);
    panel::DrawPanelText(canvas, m_OkButton->Rect, panel::TEXT_CAPTION, m_OkCaption);
}

/*
 * Builds and draws the key help. The constructor loads texts and icons and registers a GUI screen
 * holding the OK button. From then on clicks arrive through that button's callbacks and keys
 * through OnKeyDown, which leaves its answer in m_Command for Update to hand out. The destructor
 * takes the GUI screen out of the system again.
 */
#include "game/gui/ControlsScreen.hpp"

#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

} // namespace

ControlsScreen::ControlsScreen(bool inGame) : MenuBaseScreen(inGame)
{
    if (!inGame)
        SetBackground(L"Bkg_Menu");
    // Both texts are fetched before the GUI screen is registered: when one is missing the
    // constructor throws, the destructor does not run, and nothing may be left behind in the GUI
    // system.
    m_OkCaption = I18n::Instance().MustGet(L"OK");
    m_Text = I18n::Instance().MustGet(L"Controls");
    const gfx2d::SpriteRepository& sprites = *gfx2d::g_SpriteRepository;
    m_LeftIcon = sprites.GetSprite(L"Icon_Controls_Left");
    m_RightIcon = sprites.GetSprite(L"Icon_Controls_Right");
    m_UpIcon = sprites.GetSprite(L"Icon_Controls_Up");
    m_DownIcon = sprites.GetSprite(L"Icon_Controls_Down");
    m_EscIcon = sprites.GetSprite(L"Icon_Controls_Esc");

    m_GuiScreen = new GuiScreen;
    // The system owns the GUI screen from here on and the GUI screen owns its button; the members
    // are plain pointers for later access.
    GuiSystem::Instance().Add(m_GuiScreen);
    const common::RECTF& f = GUI_Controls_Frame;
    const float cx = (f.left + f.right) / 2;
    const float bottom = f.bottom - GUI_Controls_ButtonBottomMargin;
    m_OkButton = new GuiControl({cx - GUI_Controls_ButtonCX / 2, bottom - GUI_Controls_ButtonCY,
                                 cx + GUI_Controls_ButtonCX / 2, bottom},
                                false);
    m_GuiScreen->Add(m_OkButton);
    m_OkButton->OnEnterCallback = GuiHoverCallback::Of<&ControlsScreen::OnButtonEnter>(this);
    m_OkButton->OnClickCallback = GuiPointCallback::Of<&ControlsScreen::OnBackButton>(this);
}

ControlsScreen::~ControlsScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    // Removal destroys the GUI screen and its button, whose callbacks hold a bare pointer to this
    // object and must not outlive it.
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

bool ControlsScreen::OnKeyDown(std::uint32_t key)
{
    if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE)
        m_Command = SCREEN_BACK;
    return true;
}

void ControlsScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& f = GUI_Controls_Frame;
    DrawFrame(f);
    const float m = GUI_Controls_TextMargin;
    const float z = GUI_Controls_IconSize;
    const common::RECTF inner{f.left + m, f.top + m, f.right - m, f.bottom - m};

    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    panel::DrawButton(canvas, *m_OkButton);

    // The keys as they lie on a keyboard: Esc off to the upper left, Up above
    // the row of Left, Down and Right.
    const float cx = (inner.left + inner.right) / 2;
    // X and Y are left-top corners. With cx 300 and an icon size of 32, Esc starts at 236, Left at
    // 268, Up and Down at 300 and Right at 332, so the group spans 236 to 364, evenly about cx.
    const float t = inner.top;
    const struct {
        gfx2d::Sprite* Icon;
        float X, Y;
    } keys[] = {{m_UpIcon, cx, t},
                {m_EscIcon, cx - 2 * z, t},
                {m_LeftIcon, cx - z, t + z},
                {m_DownIcon, cx, t + z},
                {m_RightIcon, cx + z, t + z}};
    for (const auto& key : keys) {
        if (key.Icon == nullptr)
            continue;
        canvas.SetSprite(key.Icon);
        canvas.DrawRect({key.X, key.Y, key.X + z, key.Y + z}, gfx2d::FRAME_ALL);
    }

    canvas.SetFont(m_Font);
    canvas.SetColor(GUI_TextColor);
    // The text starts below the two icon rows and half a margin: 74 under the inner top for icons
    // of 32 and a margin of 20.
    panel::DrawPanelText(canvas, {inner.left, inner.top + 2 * z + m / 2, inner.right, inner.bottom},
                         panel::TEXT_CENTERED, m_Text);
    canvas.SetColor(GUI_ButtonTextColor);
    panel::DrawPanelText(canvas, m_OkButton->Rect, panel::TEXT_CAPTION, m_OkCaption);
}

/*
 * Lets the player choose a titleset and a level, and shows which levels are open and where
 * artifacts were found. The constructor fills a GuiScreen with controls in a fixed order, and the
 * click callbacks find the titleset or level from the control's index in it. A new titleset
 * refreshes name, background, locks and level together, so the fields that Draw2D reads agree.
 * Start, Cancel and the keys store a command through Finish, which Update then returns.
 */
#include "game/gui/NewGameScreen.hpp"

#include <algorithm>

#include <d3dx9core.h>
#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/LEVEL_DESC.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/UnlockAllLevels.hpp"

namespace {

constexpr unsigned long CAPTION_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long NAME_FORMAT = DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long TEXT_FORMAT = DT_NOCLIP;
// No text is clipped or wrapped at this size, so only the box's left top corner decides where the
// text stands.
constexpr float TEXT_BOX = 100.0f;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// The button frames of the sprite "MenuButton".
constexpr std::uint32_t FRAME_NORMAL = 0, FRAME_PRESSED = 1, FRAME_HIGHLIGHTED = 2;

// The hot spots take the first places in the GuiScreen, followed by the level buttons, then Start
// and Cancel. The index arithmetic of GetLevelButton, OnTitlesetButton and OnLevelButton relies on
// this order.
constexpr std::uint32_t FIRST_LEVEL_BUTTON = static_cast<std::uint32_t>(TITLESET_BUTTON_COUNT);

// The current profile's furthest position kept inside the game's titlesets and
// levels: a finished game stores the titleset after the last one, and a profile
// file may hold any number, yet no level without files may become choosable.
void GetFurthestPosition(std::uint32_t& titleset, std::uint32_t& level)
{
    titleset = 0;
    level = 0;
    // Without a profile only the very first level is open. Leaving on zero counts also keeps the
    // unsigned subtractions below from wrapping round.
    if (g_CurrentProfile == nullptr || TitlesetCount == 0 || LevelCount == 0)
        return;
    titleset = g_CurrentProfile->GetFurthestTitleset();
    level = g_CurrentProfile->GetFurthestLevel();
    if (titleset >= TitlesetCount) {
        // With 3 titlesets of 10 levels, a stored titleset of 3 becomes titleset 2 and level 9,
        // which opens everything.
        titleset = TitlesetCount - 1;
        level = LevelCount - 1;
    } else {
        level = std::min(level, LevelCount - 1);
    }
}

// The chosen level's button looks pressed for as long as it is chosen, and hovering does not
// change that.
std::uint32_t ButtonFrame(const GuiControl& button, bool chosen)
{
    if (button.Pressed || chosen)
        return FRAME_PRESSED;
    return button.Hovered ? FRAME_HIGHLIGHTED : FRAME_NORMAL;
}

void DrawCaption(const common::RECTF& rect, const std::wstring& text)
{
    gfx2d::g_Canvas->DrawText_(rect, CAPTION_FORMAT, text.c_str(), static_cast<unsigned int>(text.size()));
}

} // namespace

NewGameScreen::NewGameScreen(bool inGame)
    : MenuBaseScreen(inGame), m_Unlocked(LevelCount, false), m_Artifacts(LevelCount, false)
{
    m_StartCaption = I18n::Instance().MustGet(L"Start");
    m_CancelCaption = I18n::Instance().MustGet(L"Cancel");
    SetTitleset(0);
    m_LevelText = FormatLevelDescription(0, 0);
    m_ArtifactSprite = gfx2d::g_SpriteRepository->MustGetSprite(L"Artifact");

    m_GuiScreen = new GuiScreen;
    // From here on the GuiSystem knows the screen, so a failure below must take it out again.
    GuiSystem::Instance().Add(m_GuiScreen);
    try {
        const auto add = [this](const common::RECTF& rect, bool round) {
            auto* control = new GuiControl(rect, round);
            m_GuiScreen->Add(control);
            return control;
        };
        // Hot spots beyond the last titleset stay without callbacks: they choose nothing.
        for (std::uint32_t i = 0; i < TITLESET_BUTTON_COUNT; ++i) {
            GuiControl* spot = add(LayoutTitlesetButton(i), true);
            if (i < TitlesetCount) {
                spot->OnEnterCallback = GuiHoverCallback::Of<&NewGameScreen::OnButtonEnter>(this);
                spot->OnClickCallback = GuiPointCallback::Of<&NewGameScreen::OnTitlesetButton>(this);
            }
        }
        const float s = GUI_NewGame_ButtonSpace;
        const float w = GUI_NewGame_ButtonSize.x, h = GUI_NewGame_ButtonSize.y;
        // The gap between the columns leaves room for the first column's artifact icons.
        const float columnGap = 2.0f * s + GUI_NewGame_ArtifactSize.x;
        common::RECTF rect{GUI_NewGame_ButtonsLeftTop.x, GUI_NewGame_ButtonsLeftTop.y,
                           GUI_NewGame_ButtonsLeftTop.x + w, GUI_NewGame_ButtonsLeftTop.y + h};
        // The buttons fill two columns, each placed from the one before. With 10 levels, 0 to 4
        // stand on the left and 5 to 9 on the right; with 7 the left column gets 3 and the right
        // 4. The test for k > 0 keeps a single level, whose half is 0, at the starting place.
        for (std::uint32_t k = 0; k < LevelCount; ++k) {
            if (k > 0) {
                if (k == LevelCount / 2)
                    rect = {rect.right + columnGap, GUI_NewGame_ButtonsLeftTop.y, rect.right + columnGap + w,
                            GUI_NewGame_ButtonsLeftTop.y + h};
                else
                    rect = {rect.left, rect.bottom + s, rect.right, rect.bottom + s + h};
            }
            GuiControl* button = add(rect, false);
            button->OnEnterCallback = GuiHoverCallback::Of<&NewGameScreen::OnButtonEnter>(this);
            button->OnClickCallback = GuiPointCallback::Of<&NewGameScreen::OnLevelButton>(this);
        }
        // rect still holds the last level button, so Start and Cancel stand to the right of the
        // level columns, at the height of the fifth row. Without levels they are measured from the
        // starting corner.
        const float left = (LevelCount > 0 ? rect.right : GUI_NewGame_ButtonsLeftTop.x) + columnGap;
        const float top = GUI_NewGame_ButtonsLeftTop.y + 4.0f * (s + h);
        m_StartButton = add({left, top, left + w, top + h}, false);
        m_StartButton->OnEnterCallback = GuiHoverCallback::Of<&NewGameScreen::OnButtonEnter>(this);
        m_StartButton->OnClickCallback = GuiPointCallback::Of<&NewGameScreen::OnStartButton>(this);
        m_CancelButton = add({left + w + s, top, left + 2.0f * w + s, top + h}, false);
        m_CancelButton->OnEnterCallback = GuiHoverCallback::Of<&NewGameScreen::OnButtonEnter>(this);
        m_CancelButton->OnClickCallback = GuiPointCallback::Of<&NewGameScreen::OnCancelButton>(this);

        UpdateUnlocked();
        SetBackground(GetStartBackgroundName(m_ChosenTitleset));
    } catch (...) {
        // The destructor will not run after a throw, and the callbacks hold a pointer to this
        // object, so the GuiScreen must not stay in the system.
        GuiSystem& gui = GuiSystem::Instance();
        gui.RemoveAt(gui.IndexOf(m_GuiScreen));
        throw;
    }
}

NewGameScreen::~NewGameScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

// The index must be below TITLESET_BUTTON_COUNT. Each axis has its own scale, so the spot is
// stretched with the picture: centre (400, 300) and radius 50 in a 1600 x 900 space give 700 to
// 900 across and 375 to 525 down.
common::RECTF NewGameScreen::LayoutTitlesetButton(std::uint32_t index)
{
    const float sx = frame::Get2DWidth() / 800.0f;
    const float sy = frame::Get2DHeight() / 600.0f;
    const common::VEC2& centre = GUI_NewGame_TitlesetButtonCenter[index];
    const float r = GUI_NewGame_TitlesetButtonRadius[index];
    return {(centre.x - r) * sx, (centre.y - r) * sy, (centre.x + r) * sx, (centre.y + r) * sy};
}

GuiControl* NewGameScreen::GetLevelButton(std::uint32_t level) const
{
    return m_GuiScreen->GetAt(FIRST_LEVEL_BUTTON + level);
}

ScreenCommand NewGameScreen::Update(bool /*active*/)
{
    return m_Command;
}

void NewGameScreen::OnResize()
{
    UpdateBackgroundRect();
    // Only the hot spots depend on the size of the 2D space. The other buttons are laid out from
    // fixed positions and stay where they are.
    for (std::uint32_t i = 0; i < TITLESET_BUTTON_COUNT; ++i)
        GetTitlesetButton(i)->Rect = LayoutTitlesetButton(i);
}

bool NewGameScreen::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case VK_RETURN:
    // Does the same as the Start button.
    case VK_SPACE: Finish(SCREEN_MENU_NEW_GAME); break;
    case VK_ESCAPE: Finish(SCREEN_BACK); break;
    default: break;
    }
    return true;
}

void NewGameScreen::SetTitleset(std::uint32_t titleset)
{
    m_ChosenTitleset = titleset;
    // A titleset without a name text must not keep the name of the one chosen before; Draw2D skips
    // an empty name.
    if (!I18n::Instance().Get(L"TitlesetName_" + std::to_wstring(titleset), m_TitlesetName))
        m_TitlesetName.clear();
}

// Works on m_ChosenTitleset, so it must follow SetTitleset. With the furthest position at titleset
// 1, level 3, titleset 0 is open throughout, titleset 1 up to level 3, and titleset 2 not at all.
// Artifacts are shown by the profile's flag, whether or not the level is open.
void NewGameScreen::UpdateUnlocked()
{
    std::uint32_t furthestTitleset = 0, furthestLevel = 0;
    GetFurthestPosition(furthestTitleset, furthestLevel);
    const std::uint32_t t = m_ChosenTitleset;
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        m_Unlocked[k] = t < furthestTitleset || (t == furthestTitleset && k <= furthestLevel);
        m_Artifacts[k] = g_CurrentProfile != nullptr && g_CurrentProfile->GetLevelFlag(t, k);
    }
}

void NewGameScreen::ChooseLevel(std::uint32_t level)
{
    m_ChosenLevel = level;
    // The description belongs to the pair of titleset and level, so the titleset has to be set
    // first.
    m_LevelText = FormatLevelDescription(m_ChosenTitleset, level);
}

void NewGameScreen::Finish(ScreenCommand command)
{
    PlayClickSound();
    m_Command = command;
}

void NewGameScreen::OnTitlesetButton(GuiControl* control, const common::VEC2& /*point*/)
{
    // Only the hot spots of existing titlesets have this callback.
    const std::uint32_t t = m_GuiScreen->IndexOf(control);
    std::uint32_t furthestTitleset = 0, furthestLevel = 0;
    GetFurthestPosition(furthestTitleset, furthestLevel);
    // A locked titleset only gives a different sound; the choice stays as it was.
    if (!g_UnlockAllLevels && t > furthestTitleset) {
        PlayPointSound();
        return;
    }
    PlayClickSound();
    // The titleset comes first because the steps after it depend on it. The level goes back to 0,
    // which is open in each titleset that the profile has reached, so the new choice never starts
    // on a level the profile has locked.
    SetTitleset(t);
    SetBackground(GetStartBackgroundName(t));
    UpdateUnlocked();
    ChooseLevel(0);
}

void NewGameScreen::OnLevelButton(GuiControl* control, const common::VEC2& /*point*/)
{
    // Takes off the hot spots that stand before the level buttons; the first level button gives 0.
    const std::uint32_t k = m_GuiScreen->IndexOf(control) - FIRST_LEVEL_BUTTON;
    if (!g_UnlockAllLevels && !m_Unlocked[k]) {
        PlayPointSound();
        return;
    }
    PlayClickSound();
    ChooseLevel(k);
}

void NewGameScreen::OnStartButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Finish(SCREEN_MENU_NEW_GAME);
}

void NewGameScreen::OnCancelButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Finish(SCREEN_BACK);
}

void NewGameScreen::Draw2D()
{
    DrawBackground();
    const float width = frame::Get2DWidth();
    // The left margin is repeated on the right: a margin of 20 in a width of 800 ends the frame at
    // 780.
    DrawFrame({GUI_NewGame_Frame.left, GUI_NewGame_Frame.top, width - GUI_NewGame_Frame.left,
               GUI_NewGame_Frame.bottom});

    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    // The button pictures are all drawn before the captions, so sprite and font are each set once
    // and the text lies on top.
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        const GuiControl& button = *GetLevelButton(k);
        canvas.DrawRect(button.Rect, gfx2d::FRAME_COMPLEX + ButtonFrame(button, k == m_ChosenLevel));
    }
    for (const GuiControl* button : {m_StartButton, m_CancelButton})
        canvas.DrawRect(button->Rect, gfx2d::FRAME_COMPLEX + ButtonFrame(*button, false));

    canvas.SetFont(m_Font);
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        // m_Unlocked knows only the profile, so the global switch is asked here too, just as in
        // OnLevelButton. The colour then matches what a click will do.
        canvas.SetColor(g_UnlockAllLevels || m_Unlocked[k] ? GUI_ButtonTextColor : GUI_InactiveButtonTextColor);
        DrawCaption(GetLevelButton(k)->Rect, std::to_wstring(k + 1));
    }
    canvas.SetColor(GUI_ButtonTextColor);
    DrawCaption(m_StartButton->Rect, m_StartCaption);
    DrawCaption(m_CancelButton->Rect, m_CancelCaption);

    canvas.SetColor(GUI_TextColor);
    const auto box = [](const common::VEC2& leftTop) {
        return common::RECTF{leftTop.x, leftTop.y, leftTop.x + TEXT_BOX, leftTop.y + TEXT_BOX};
    };
    if (!m_TitlesetName.empty())
        canvas.DrawText_(box(GUI_NewGame_WorldLeftTop), NAME_FORMAT, m_TitlesetName.c_str(),
                         static_cast<unsigned int>(m_TitlesetName.size()));
    if (!m_LevelText.empty())
        canvas.DrawText_(box(GUI_NewGame_TextLeftTop), TEXT_FORMAT, m_LevelText.c_str(),
                         static_cast<unsigned int>(m_LevelText.size()));

    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ArtifactSprite);
    const common::VEC2& icon = GUI_NewGame_ArtifactSize;
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        if (!m_Artifacts[k])
            continue;
        const common::RECTF& button = GetLevelButton(k)->Rect;
        const float left = button.right + GUI_NewGame_ButtonSpace;
        // Centres the icon on the button's height: between 100 and 140, an icon 20 high starts at
        // 110.
        const float top = (button.top + button.bottom - icon.y) / 2.0f;
        canvas.DrawRect({left, top, left + icon.x, top + icon.y}, 0);
    }
}

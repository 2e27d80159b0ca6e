/*
 * Shows one high score table at a time, chosen by titleset and level buttons. The caller may pick
 * the table and the entry to highlight, then calls Init, which loads texts, fills the rows and
 * creates the buttons. A click on a button changes the shown indices and has RefreshTable rebuild
 * the row texts, which Draw2D merely prints. Draw2D needs the OK button and so must not run before
 * Init.
 */
#include "game/gui/HighScoresScreen.hpp"

#include <windows.h>

#include "Common/DateTime.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/app/I18n.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0xFF000000;

// D3DX text formats: single line, not clipped, and the alignment.
constexpr unsigned long TEXT_LEFT = 0x120;
constexpr unsigned long TEXT_CENTER = 0x121;
constexpr unsigned long TEXT_RIGHT = 0x122;
// 0x125 is 0x100 for no clipping, 0x20 for a single line, 0x04 for vertical and 0x01 for
// horizontal centring.
constexpr unsigned long TEXT_CENTER_MIDDLE = 0x125;

// The index of the control among the buttons, or the count when it is none of them.
std::uint32_t PositionOf(const std::vector<GuiControl*>& buttons, const GuiControl* control)
{
    // The position found is also the titleset or level index, because the buttons are stored in
    // that order.
    std::uint32_t i = 0;
    while (i < buttons.size() && buttons[i] != control)
        ++i;
    return i;
}

} // namespace

// Loading waits for Init, so that SetShownTable can choose the first table beforehand.
HighScoresScreen::HighScoresScreen(bool inGame) : MenuBaseScreen(inGame) {}

HighScoresScreen::~HighScoresScreen()
{
    // Null when the screen is destroyed without CreateGui having run, for instance after Init
    // threw on a missing text.
    if (m_GuiScreen != nullptr) {
        GuiSystem& gui = GuiSystem::Instance();
        gui.RemoveAt(gui.IndexOf(m_GuiScreen));
    }
}

void HighScoresScreen::SetShownTable(std::uint32_t titleset, std::uint32_t level)
{
    // Only the indices change here. Rows already built stay as they are until RefreshTable runs,
    // so this belongs before Init.
    m_ShownTitleset = titleset;
    m_ShownLevel = level;
}

void HighScoresScreen::SetMarkedEntry(std::uint32_t titleset, std::uint32_t level, std::uint32_t entry)
{
    // The flag is needed because every index, 0 included, could name a real entry. The mark is
    // compared at each draw and needs no refresh.
    m_Marked = true;
    m_MarkedTitleset = titleset;
    m_MarkedLevel = level;
    m_MarkedEntry = entry;
}

void HighScoresScreen::Init()
{
    m_Title = I18n::Instance().MustGet(L"MenuBtn_HighScores");
    m_DateFormat = I18n::Instance().MustGet(L"DateTimeFormat");
    // The date format must be loaded by now, since RefreshTable writes the dates with it. The GUI
    // comes last, so a failure in an earlier step leaves no GUI screen registered.
    RefreshTable();
    SetBackground(GetBackgroundName(m_ShownTitleset));
    CreateGui();
}

void HighScoresScreen::RefreshTable()
{
    // The four lists are columns of one table: index i is the same row in each, and they must stay
    // equally long. Without clearing, a newly chosen table would be appended to the old one.
    m_PlaceTexts.clear();
    m_NameTexts.clear();
    m_ScoreTexts.clear();
    m_DateTexts.clear();
    const HighScores& scores = HighScores::Instance();
    const std::uint32_t count = scores.GetEntryCount(m_ShownTitleset, m_ShownLevel);
    for (std::uint32_t i = 0; i < count; ++i) {
        const HIGH_SCORE_ENTRY& entry = scores.GetEntry(m_ShownTitleset, m_ShownLevel, i);
        // Places count from 1: entry 0 reads "1.".
        m_PlaceTexts.push_back(std::to_wstring(i + 1) + L".");
        m_NameTexts.push_back(entry.Name);
        m_ScoreTexts.push_back(std::to_wstring(entry.Score));
        common::DATE_TIME date = common::TimeStampToDateTime(static_cast<std::int64_t>(entry.Time));
        std::wstring text;
        common::FormatDateTime(text, date, m_DateFormat);
        m_DateTexts.push_back(text);
    }
}

void HighScoresScreen::CreateGui()
{
    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);

    // The control is handed to the GUI screen before its callbacks are set; the pointer returned
    // serves for drawing and for telling the buttons apart.
    const auto add = [this](const common::RECTF& rect, const GuiPointCallback& click) {
        auto* control = new GuiControl(rect, false);
        m_GuiScreen->Add(control);
        control->OnEnterCallback = GuiHoverCallback::Of<&HighScoresScreen::OnButtonEnter>(this);
        control->OnClickCallback = click;
        return control;
    };
    const common::VEC2 ok = GUI_HighScores_OkPos;
    m_OkButton = add({ok.x, ok.y, ok.x + GUI_HighScores_OkSize.x, ok.y + GUI_HighScores_OkSize.y},
                     GuiPointCallback::Of<&HighScoresScreen::OnBackButton>(this));

    float left = GUI_HighScores_TitlesetButtonsLeft;
    const float top = GUI_HighScores_TitlesetButtonsTop;
    // One row from left to right. Each button starts a gap after the previous one's right edge: a
    // left of 20, a width of 30 and a gap of 5 give 20, 55 and 90.
    for (std::uint32_t t = 0; t < TitlesetCount; ++t) {
        const float right = left + GUI_HighScores_TitlesetButtonCX;
        m_TitlesetButtons.push_back(add({left, top, right, top + GUI_HighScores_TitlesetButtonCY},
                                        GuiPointCallback::Of<&HighScoresScreen::OnTitlesetButton>(this)));
        left = right + GUI_HighScores_TitlesetButtonSpace;
    }

    const float levelLeft = GUI_HighScores_LevelButtonsLeft;
    float levelTop = GUI_HighScores_LevelButtonsTop;
    // The level buttons form a column instead, so the top edge advances and the left edge stays.
    for (std::uint32_t k = 0; k < LevelCount; ++k) {
        const float bottom = levelTop + GUI_HighScores_LevelButtonCY;
        m_LevelButtons.push_back(add({levelLeft, levelTop, levelLeft + GUI_HighScores_LevelButtonCX, bottom},
                                     GuiPointCallback::Of<&HighScoresScreen::OnLevelButton>(this)));
        levelTop = bottom + GUI_HighScores_LevelButtonSpace;
    }
}

bool HighScoresScreen::OnKeyDown(std::uint32_t key)
{
    // Space is swallowed without effect here, and unlike a silent close these two keys play the
    // click sound.
    if (key == VK_RETURN || key == VK_ESCAPE) {
        PlayClickSound();
        m_Command = SCREEN_BACK;
    }
    return true;
}

void HighScoresScreen::OnTitlesetButton(GuiControl* control, const common::VEC2& /*point*/)
{
    PlayClickSound();
    const std::uint32_t t = PositionOf(m_TitlesetButtons, control);
    // A control that is not in the list changes nothing, and choosing the shown titleset again
    // spares rebuilding the rows and setting the background; the click is heard all the same.
    if (t == m_TitlesetButtons.size() || t == m_ShownTitleset)
        return;
    // Stored first, because RefreshTable reads the table to show from the members.
    m_ShownTitleset = t;
    RefreshTable();
    SetBackground(GetBackgroundName(t));
}

void HighScoresScreen::OnLevelButton(GuiControl* control, const common::VEC2& /*point*/)
{
    PlayClickSound();
    const std::uint32_t k = PositionOf(m_LevelButtons, control);
    if (k == m_LevelButtons.size() || k == m_ShownLevel)
        return;
    m_ShownLevel = k;
    // The background depends on the titleset alone, so a change of level leaves it.
    RefreshTable();
}

std::uint32_t HighScoresScreen::GetRowColor(std::size_t row) const
{
    // Titleset, level and row must all match, so the highlight disappears while another table is
    // shown and returns with its own.
    const bool marked = m_Marked && m_ShownTitleset == m_MarkedTitleset && m_ShownLevel == m_MarkedLevel &&
                        row == m_MarkedEntry;
    return marked ? GUI_HighlightTextColor : GUI_TextColor;
}

void HighScoresScreen::DrawButton(const GuiControl* button, bool chosen)
{
    // Uses whatever colour and sprite the canvas holds; Draw2D sets both before the first button.
    panel::DrawButton(*gfx2d::g_Canvas, *button, chosen);
}

void HighScoresScreen::DrawCaption(const GuiControl* button, const std::wstring& caption)
{
    panel::DrawPanelText(*gfx2d::g_Canvas, button->Rect, TEXT_CENTER_MIDDLE, caption);
}

void HighScoresScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    const common::RECTF& frame = GUI_HighScores_Frame;
    // The frame's right edge mirrors its left margin and ignores the constant's own right value: a
    // left of 20 in a 2D space 800 wide ends the frame at 780.
    DrawFrame({frame.left, frame.top, frame::Get2DWidth() - frame.left, frame.bottom});

    canvas.SetFont(m_Font);
    const common::VEC2 header = GUI_HighScores_HeaderCenterTop;
    canvas.SetColor(BLACK);
    // The 100 either side only fixes the centre line; as the format does not clip, a wider title
    // simply runs past the rectangle.
    panel::DrawPanelText(canvas, {header.x - 100, header.y, header.x + 100, header.y + 100}, TEXT_CENTER, m_Title);

    float y = GUI_HighScores_TableTop;
    const float col1 = GUI_HighScores_Col1X, col2 = GUI_HighScores_Col2X;
    const float col3 = GUI_HighScores_Col3X, col4 = GUI_HighScores_Col4X;
    for (std::size_t i = 0; i < m_PlaceTexts.size(); ++i) {
        canvas.SetColor(GetRowColor(i));
        // Each column's x is an anchor whose meaning follows the alignment: places end at col1,
        // names and dates start at col2 and col4, and scores are centred on col3.
        panel::DrawPanelText(canvas, {col1 - 100, y, col1, y + 100}, TEXT_RIGHT, m_PlaceTexts[i]);
        panel::DrawPanelText(canvas, {col2, y, col2 + 100, y + 100}, TEXT_LEFT, m_NameTexts[i]);
        panel::DrawPanelText(canvas, {col3 - 100, y, col3 + 100, y + 100}, TEXT_CENTER, m_ScoreTexts[i]);
        panel::DrawPanelText(canvas, {col4, y, col4 + 100, y + 100}, TEXT_LEFT, m_DateTexts[i]);
        y += GUI_HighScores_ColCY;
    }

    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    DrawButton(m_OkButton, false);
    // The button of the shown table is drawn as chosen, so the comparison uses the same indices
    // the click handlers store.
    for (std::uint32_t t = 0; t < m_TitlesetButtons.size(); ++t)
        DrawButton(m_TitlesetButtons[t], t == m_ShownTitleset);
    for (std::uint32_t k = 0; k < m_LevelButtons.size(); ++k)
        DrawButton(m_LevelButtons[k], k == m_ShownLevel);

    // Captions follow in a pass of their own after all buttons, so the colour and sprite are set
    // once for the buttons and the text lies on top.
    canvas.SetColor(GUI_ButtonTextColor);
    DrawCaption(m_OkButton, I18n::Instance().MustGet(L"OK"));
    // Captions count from 1 although the indices start at 0: the button for titleset 0 reads "1".
    for (std::uint32_t t = 0; t < m_TitlesetButtons.size(); ++t)
        DrawCaption(m_TitlesetButtons[t], std::to_wstring(t + 1));
    for (std::uint32_t k = 0; k < m_LevelButtons.size(); ++k)
        DrawCaption(m_LevelButtons[k], std::to_wstring(k + 1));
}

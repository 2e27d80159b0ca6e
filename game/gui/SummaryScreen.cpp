/*
 * Shows a level's result as rows that appear and count up one after another. m_Stage drives it
 * all: its whole part is the row now counting, its fraction the progress through that row's turn.
 * Init must come first, as it takes the result, the texts and the sprite and builds the button.
 * Update then advances m_Stage and refreshes the value texts, and Draw2D shows the rows reached so
 * far. Keys and the OK button set m_Command, which Update returns.
 */
#include "game/gui/SummaryScreen.hpp"

#include <algorithm>
#include <cmath>

#include <d3dx9core.h>
#include <windows.h>

#include "Common/Formatter.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/FormatTime.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/GuiSystem.hpp"

namespace {

constexpr unsigned long TITLE_FORMAT = DT_CENTER | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long LABEL_FORMAT = DT_LEFT | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long VALUE_FORMAT = DT_RIGHT | DT_SINGLELINE | DT_NOCLIP;
constexpr unsigned long CAPTION_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
// The box only anchors the text: with DT_NOCLIP a longer text runs past it.
constexpr float TEXT_BOX = 100.0f;
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// The button frames of the sprite "MenuButton".
constexpr std::uint32_t FRAME_NORMAL = 0, FRAME_PRESSED = 1, FRAME_HIGHLIGHTED = 2;

// Same order as full[] in UpdateValues; the fixed indices there and in Draw2D (2 for the time, 4
// for the sum) rely on it.
constexpr const wchar_t* g_SummaryLabelKeys[SummaryScreen::ROW_COUNT] = {
    L"Summary_Points", L"Summary_AdditionalPoints", L"Summary_TimeLeft", L"Summary_LivesLeft", L"Summary_SumPoints",
};

void DrawText(const common::RECTF& rect, unsigned long format, const std::wstring& text)
{
    gfx2d::g_Canvas->DrawText_(rect, format, text.c_str(), static_cast<unsigned int>(text.size()));
}

} // namespace

SummaryScreen::SummaryScreen() : MenuBaseScreen(false) {}

// m_GuiScreen is null when Init never ran or threw during its lookups. Otherwise it must leave the
// GUI here, because its button's callbacks are bound to this object.
SummaryScreen::~SummaryScreen()
{
    if (m_GuiScreen != nullptr) {
        GuiSystem& gui = GuiSystem::Instance();
        gui.RemoveAt(gui.IndexOf(m_GuiScreen));
    }
}

std::uint32_t SummaryScreen::ComputeSum(const LEVEL_RESULT& result, bool won)
{
    if (!won)
        return 0;
    // A second left is worth one point. With 2 lives at 100 points each, 30 seconds, 50 additional
    // points and 400 points, the sum is 200 + 30 + 50 + 400 = 680.
    return result.LivesLeft * PointsForLife + result.SecondsLeft + result.AdditionalPoints + result.Points;
}

void SummaryScreen::Init(const LEVEL_RESULT& result, bool won)
{
    m_Result = result;
    m_Won = won;
    m_Sum = ComputeSum(result, won);
    SetBackground(GetBackgroundName(result.Titleset));
    m_ArtifactSprite = gfx2d::g_SpriteRepository->MustGetSprite(L"Artifact");
    const I18n& texts = I18n::Instance();
    // Titleset and Level count from zero but are shown from one: titleset 0, level 4 gives "1 /
    // 5".
    m_Title = (common::Formatter(L"# # / #") % texts.MustGet(L"Level") % (result.Titleset + 1) % (result.Level + 1))
                  .str();
    for (std::uint32_t row = 0; row < ROW_COUNT; ++row)
        m_Labels[row] = texts.MustGet(g_SummaryLabelKeys[row]);
    m_OkCaption = texts.MustGet(L"OK");

    // The text and sprite lookups are done by now, so one that throws leaves no half-built GUI
    // screen registered.
    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);
    m_OkButton = new GuiControl({GUI_Summary_OkPos.x, GUI_Summary_OkPos.y, GUI_Summary_OkPos.x + GUI_Summary_OkSize.x,
                                 GUI_Summary_OkPos.y + GUI_Summary_OkSize.y},
                                false);
    m_GuiScreen->Add(m_OkButton);
    m_OkButton->OnEnterCallback = GuiHoverCallback::Of<&SummaryScreen::OnButtonEnter>(this);
    m_OkButton->OnClickCallback = GuiPointCallback::Of<&SummaryScreen::OnOkButton>(this);
    UpdateValues();
}

ScreenCommand SummaryScreen::Update(bool /*active*/)
{
    // A stage time of zero or less shows everything at once.
    if (SummaryStageTime > 0.0f)
        m_Stage += g_GlobalTimer.GetDelta() / SummaryStageTime;
    else
        m_Stage = std::max(m_Stage, COMPLETE_STAGE);
    UpdateValues();
    return m_Command;
}

void SummaryScreen::UpdateValues()
{
    const std::uint32_t full[ROW_COUNT] = {m_Result.Points, m_Result.AdditionalPoints, m_Result.SecondsLeft,
                                           m_Result.LivesLeft, m_Sum};
    for (std::uint32_t row = 0; row < ROW_COUNT; ++row) {
        // Each row counts during its own stage, from the stage's start: at a
        // stage's very end the row is whole, never back at zero.
        const float begin = static_cast<float>(row);
        // Row 0 is exempt so that it has a text at stage 0. Later rows start later still, so the
        // loop can stop; their texts stay empty until their turn.
        if (m_Stage <= begin && row > 0)
            break;
        std::uint32_t value = full[row];
        const bool counting = m_Stage < begin + 1.0f && SummaryCountingPercentTime > 0.0f;
        if (counting) {
            // Counting takes SummaryCountingPercentTime of a stage. If that is 0.5, a row 1 of 31
            // shows floor(31 * 0.5) = 15 at stage 1.25, and from 1.5 on the minimum holds it at
            // 31. The lower bound of 0 keeps the cast to unsigned valid.
            const double fraction = (m_Stage - begin) / SummaryCountingPercentTime;
            value = static_cast<std::uint32_t>(std::min(std::floor(full[row] * std::max(fraction, 0.0)),
                                                        static_cast<double>(full[row])));
        }
        m_Values[row] = row == 2 ? FormatTime(value) : std::to_wstring(value);
    }
}

bool SummaryScreen::OnKeyDown(std::uint32_t key)
{
    if (key != VK_RETURN && key != VK_SPACE && key != VK_ESCAPE)
        return true;
    if (m_Stage < COMPLETE_STAGE) {
        m_Stage = COMPLETE_STAGE;
        UpdateValues();
    } else {
        PlayClickSound();
        m_Command = SCREEN_BACK;
    }
    return true;
}

// Unlike the keys, the button leaves at once, even while rows are still counting.
void SummaryScreen::OnOkButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    PlayClickSound();
    m_Command = SCREEN_BACK;
}

void SummaryScreen::Draw2D()
{
    DrawBackground();
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetFont(m_Font);
    const common::RECTF& frame = GUI_Summary_Frame;
    DrawFrame({frame.left, frame.top, frame::Get2DWidth() - frame.left, frame.bottom});

    canvas.SetColor(GUI_TextColor);
    const common::VEC2& header = GUI_Summary_HeaderCenterTop;
    DrawText({header.x - TEXT_BOX, header.y, header.x + TEXT_BOX, header.y + TEXT_BOX}, TITLE_FORMAT, m_Title);
    const auto drawRow = [&](std::uint32_t row, float y) {
        DrawText({GUI_Summary_TableX1, y, GUI_Summary_TableX1 + TEXT_BOX, y + TEXT_BOX}, LABEL_FORMAT, m_Labels[row]);
        DrawText({GUI_Summary_TableX2 - TEXT_BOX, y, GUI_Summary_TableX2, y + TEXT_BOX}, VALUE_FORMAT, m_Values[row]);
    };
    float y = GUI_Summary_TableTop;
    drawRow(0, y);
    // The sum, row 4, is left out because it stands below the line. The strict comparison matches
    // UpdateValues, where a row has no text yet at exactly its own number.
    for (std::uint32_t row = 1; row < ROW_COUNT - 1 && m_Stage > static_cast<float>(row); ++row) {
        y += GUI_Summary_TableItemCY;
        drawRow(row, y);
    }

    if (m_Stage > 4.0f) {
        y += GUI_Summary_TableItemCY;
        const float w = GUI_FrameHalfWidth;
        DrawFrameAt(GUI_Summary_HlineRight - GUI_Summary_HlineLeft, GUI_Summary_HlineLeft, y + w);
        // Past stage 4 the loop has drawn rows 1 to 3, so y is now one row below the last of them.
        // The sum goes down by the line's thickness and half a row more: with w = 4 and a row
        // height of 20, to y + 18.
        const float sumY = y + 2.0f * w + GUI_Summary_TableItemCY / 2.0f;
        canvas.SetColor(GUI_TextColor);
        DrawText({GUI_Summary_TableX1, sumY, GUI_Summary_TableX1 + TEXT_BOX, sumY + TEXT_BOX}, LABEL_FORMAT,
                 m_Labels[4]);
        canvas.SetColor(m_Won ? GUI_TextColor : GUI_HighlightTextColor);
        DrawText({GUI_Summary_TableX2 - TEXT_BOX, sumY, GUI_Summary_TableX2, sumY + TEXT_BOX}, VALUE_FORMAT,
                 m_Values[4]);
        if (m_Result.Artifact) {
            canvas.SetColor(WHITE);
            canvas.SetSprite(m_ArtifactSprite);
            // The artifact fades in while the sum counts: alpha 0.25 at stage 4.25, full from
            // stage 5 on.
            canvas.PushAlpha(std::min(m_Stage - 4.0f, 1.0f));
            canvas.DrawRect(GUI_Summary_ArtifactRect, 0);
            canvas.PopAlpha();
        }
    }

    if (m_OkButton == nullptr)
        return;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    const std::uint32_t state = m_OkButton->Pressed ? FRAME_PRESSED
                                : m_OkButton->Hovered ? FRAME_HIGHLIGHTED
                                                      : FRAME_NORMAL;
    canvas.DrawRect(m_OkButton->Rect, gfx2d::FRAME_COMPLEX + state);
    canvas.SetColor(GUI_ButtonTextColor);
    DrawText(m_OkButton->Rect, CAPTION_FORMAT, m_OkCaption);
}

/*
 * Runs profile selection from two kinds of input: mouse presses reach the controls through
 * callbacks, while keys and characters go by m_Focus to the typed name or the list. Both ways lead
 * to CreateProfile or SelectProfile, which store m_ChosenName before they set the m_Command that
 * Update returns. m_Selection and m_FirstRow index m_Profiles, so a change to the rows has to
 * bring both back into range. Drawing, hit testing and scrolling share GetLineHeight, which keeps
 * a pressed row the same as the drawn one.
 */
#include "game/gui/ProfileScreen.hpp"

#include <algorithm>
#include <cmath>

#include <d3dx9.h>
#include <windows.h>

#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/I18n.hpp"
#include "game/app/Profile.hpp"
#include "game/app/ProfileStore.hpp"
#include "game/frame/Framework.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// D3DX text formats, single line: left and not clipped; left and cut to its
// rectangle; centred, or left, in the middle of the rectangle; centred above
// its bottom.
constexpr unsigned long TEXT_CENTER_TOP = 0x121;
constexpr unsigned long TEXT_LEFT_CLIPPED = 0x20;
constexpr unsigned long TEXT_LEFT_MIDDLE = 0x124;
constexpr unsigned long TEXT_CENTER_MIDDLE = 0x125;
constexpr unsigned long TEXT_CENTER_BOTTOM = 0x129;

// MessageBeep returns while the sound plays, so a refused key does not hold up the game loop.
void Beep()
{
    MessageBeep(MB_ICONASTERISK);
}

} // namespace

ProfileScreen::ProfileScreen() : MenuBaseScreen(false)
{
    SetBackground(L"Bkg_Profile");
    const I18n& texts = I18n::Instance();
    m_HeaderText = texts.MustGet(L"Profile");
    m_CreateText = texts.MustGet(L"Profile_Create");
    m_SelectText = texts.MustGet(L"Profile_Select");
    m_DeleteText = texts.MustGet(L"Profile_Delete");
    m_ExitText = texts.MustGet(L"MenuBtn_Exit");
    m_TooManyText = (common::Formatter(texts.MustGet(L"Profile_TooMany")) % GUI_Profile_MaxProfiles).str();
    CreateGui();
    // The list is read once, here; later DeleteProfile changes both the stored profiles and this
    // copy. With no stored profile there is nothing to pick, so typing starts at once in the edit
    // box.
    EnumerateProfiles(m_Profiles);
    m_Focus = m_Profiles.empty() ? FOCUS_EDIT : FOCUS_LIST;
}

// The controls' callbacks hold this object's address, so the GuiScreen has to leave the GUI system
// before the object is gone.
ProfileScreen::~ProfileScreen()
{
    GuiSystem& gui = GuiSystem::Instance();
    gui.RemoveAt(gui.IndexOf(m_GuiScreen));
}

// The returned pointer is for access only: the control is handed to m_GuiScreen, and this class
// never deletes it.
GuiControl* ProfileScreen::AddControl(const common::RECTF& rect)
{
    auto* control = new GuiControl(rect, false);
    m_GuiScreen->Add(control);
    return control;
}

void ProfileScreen::CreateGui()
{
    m_GuiScreen = new GuiScreen;
    GuiSystem::Instance().Add(m_GuiScreen);

    const float l = GUI_Profile_ControlsLeftTop.x;
    const float t = GUI_Profile_ControlsLeftTop.y;
    const float bw = GUI_Profile_ButtonSize.x;
    const float bh = GUI_Profile_ButtonSize.y;
    const float cs = GUI_Profile_ControlSpace;
    // The right edge of the edit box and list leaves room for the button column and a right margin
    // equal to the left one. With a width of 1024, left 50, buttons 200 wide and a space of 10, r
    // is 764; the buttons then run from 774 to 974.
    const float r = frame::Get2DWidth() - l - bw - cs;
    const float listTop = t + GUI_Profile_EditCY + cs;
    const float listBottom = GUI_Profile_ListBottom;

    m_EditBox = AddControl({l, t, r, t + GUI_Profile_EditCY});
    m_CreateButton = AddControl({r + cs, t, r + cs + bw, t + bh});
    m_SelectButton = AddControl({r + cs, listTop, r + cs + bw, listTop + bh});
    // Delete ends level with the list's bottom edge, and Exit stands one control space beneath it,
    // clear of the list.
    m_DeleteButton = AddControl({r + cs, listBottom - bh, r + cs + bw, listBottom});
    m_ExitButton = AddControl({r + cs, listBottom + cs, r + cs + bw, listBottom + cs + bh});
    m_ListBox = AddControl({l, listTop, r, listBottom});

    // The edit box and the list answer to the press itself, since they only move focus or
    // selection; the buttons answer to a click.
    m_EditBox->OnPressCallback = GuiPointCallback::Of<&ProfileScreen::OnEditPress>(this);
    m_ListBox->OnPressCallback = GuiPointCallback::Of<&ProfileScreen::OnListPress>(this);
    m_CreateButton->OnClickCallback = GuiPointCallback::Of<&ProfileScreen::OnCreateButton>(this);
    m_SelectButton->OnClickCallback = GuiPointCallback::Of<&ProfileScreen::OnSelectButton>(this);
    m_DeleteButton->OnClickCallback = GuiPointCallback::Of<&ProfileScreen::DeleteProfile>(this);
    m_ExitButton->OnClickCallback = GuiPointCallback::Of<&ProfileScreen::OnExitButton>(this);
    for (GuiControl* button : {m_CreateButton, m_SelectButton, m_DeleteButton, m_ExitButton})
        button->OnEnterCallback = GuiHoverCallback::Of<&ProfileScreen::OnButtonEnter>(this);
}

float ProfileScreen::GetLineHeight() const
{
    m_Font->Load();
    TEXTMETRICW metrics{};
    ID3DXFont* font = m_Font->GetFont();
    if (font != nullptr && font->GetTextMetricsW(&metrics) && metrics.tmHeight > 0)
        return static_cast<float>(metrics.tmHeight) * frame::g_2DInvScaleY;
    // Without a device the font's size stands in for its line.
    return static_cast<float>(std::max(m_Font->GetSize(), 1));
}

// Counts whole lines between the upper and lower padding: 250 units inside and lines of 24 give 10
// rows. A box too low for one line still counts as 1, so OnListPress can subtract 1 from the
// unsigned count.
std::uint32_t ProfileScreen::GetVisibleRowCount() const
{
    const float inside = m_ListBox->Rect.bottom - m_ListBox->Rect.top - 2.0f * GUI_Profile_ListPadding;
    const float rows = std::floor(inside / GetLineHeight());
    return rows >= 1.0f ? static_cast<std::uint32_t>(rows) : 1;
}

void ProfileScreen::ScrollToSelection()
{
    const std::uint32_t visible = GetVisibleRowCount();
    const auto rows = static_cast<std::uint32_t>(m_Profiles.size());
    // Moves the list no further than needed. With 10 visible rows from row 0, selecting row 12
    // makes row 3 the first, and row 12 the last one shown.
    if (m_Selection < m_FirstRow)
        m_FirstRow = m_Selection;
    else if (m_Selection >= m_FirstRow + visible)
        m_FirstRow = m_Selection - visible + 1;
    // After a deletion the old first row may leave empty space at the end: 12 rows with 10 visible
    // allow 2 at most. A list that fits its box starts at 0.
    m_FirstRow = std::min(m_FirstRow, rows > visible ? rows - visible : 0);
}

// Tab switches between the two focus states, and Return acts on the one that has it. Up and Down
// stop at the ends of the list instead of wrapping round.
bool ProfileScreen::OnKeyDown(std::uint32_t key)
{
    if (m_Focus == FOCUS_LIST) {
        switch (key) {
        case VK_TAB:
            m_Focus = FOCUS_EDIT;
            break;
        case VK_RETURN:
            SelectProfile();
            break;
        case VK_UP:
            if (!m_Profiles.empty() && m_Selection > 0) {
                --m_Selection;
                ScrollToSelection();
            }
            break;
        case VK_DOWN:
            if (!m_Profiles.empty() && m_Selection + 1 < m_Profiles.size()) {
                ++m_Selection;
                ScrollToSelection();
            }
            break;
        default:
            break;
        }
    } else if (key == VK_TAB) {
        m_Focus = FOCUS_LIST;
    } else if (key == VK_RETURN) {
        CreateProfile();
    }
    return true;
}

// Edits only at the end of the name. A backspace on an empty name and a character beyond the
// maximum length beep; characters outside the accepted set, such as a tab, are dropped silently.
bool ProfileScreen::OnChar(wchar_t ch)
{
    if (m_Focus != FOCUS_EDIT)
        return true;
    if (ch == L'\b') {
        if (m_TypedName.empty())
            Beep();
        else
            m_TypedName.pop_back();
    } else if (IsCharAlphaNumericW(ch) || ch == L'-' || ch == L'_' || ch == L' ') {
        if (m_TypedName.size() < Profile::MAX_NAME_LENGTH)
            m_TypedName.push_back(ch);
        else
            Beep();
    }
    return true;
}

bool ProfileScreen::OnMouseWheel(const common::VEC2& pos, float lines)
{
    // Control rectangles are relative to the GuiScreen's origin, so the position is shifted before
    // the hit test. Outside the list the wheel is reported as not taken.
    const common::VEC2 point{pos.x - m_GuiScreen->Origin.x, pos.y - m_GuiScreen->Origin.y};
    if (!m_ListBox->HitTest(point))
        return false;
    const std::uint32_t visible = GetVisibleRowCount();
    const auto rows = static_cast<std::uint32_t>(m_Profiles.size());
    // The sum is done in floats because the row numbers are unsigned: from row 1, three lines up
    // gives -2, which the clamp turns into 0. The selection stays where it is, even out of view.
    const float last = static_cast<float>(rows > visible ? rows - visible : 0);
    // Turning the wheel away from the player shows the rows above.
    const float first = std::clamp(static_cast<float>(m_FirstRow) - std::round(lines), 0.0f, last);
    m_FirstRow = static_cast<std::uint32_t>(first);
    return true;
}

// Blanks are trimmed only for this test: a name of nothing but blanks is refused, while blanks
// around a real name are kept.
bool ProfileScreen::AcceptName() const
{
    return !common::Trimmed(m_ChosenName).empty();
}

void ProfileScreen::CreateProfile()
{
    PlayClickSound();
    m_ChosenName = m_TypedName;
    // The limit is tested before the name, so a full list shows the notice even when nothing has
    // been typed. m_ChosenName is already set by then, but it counts only once m_Command is
    // SCREEN_DONE.
    if (m_Profiles.size() >= GUI_Profile_MaxProfiles) {
        m_Notice = m_TooManyText;
        Beep();
        return;
    }
    if (AcceptName()) {
        m_Command = SCREEN_DONE;
    } else {
        Beep();
        m_Focus = FOCUS_EDIT;
    }
}

void ProfileScreen::SelectProfile()
{
    PlayClickSound();
    // Covers the empty list, where m_Selection is 0 without naming a row.
    if (!IsRow(m_Selection))
        return;
    m_ChosenName = m_Profiles[m_Selection];
    if (AcceptName()) {
        m_Command = SCREEN_DONE;
    } else {
        Beep();
        m_Focus = FOCUS_LIST;
    }
}

void ProfileScreen::DeleteProfile(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    PlayClickSound();
    // The stored profile is deleted while its name is still in m_Profiles; erasing first would
    // leave the index on another name or past the end. The leading :: is needed because the member
    // of the same name hides the free function.
    if (IsRow(m_Selection)) {
        ::DeleteProfile(m_Profiles[m_Selection]);
        m_Profiles.erase(m_Profiles.begin() + m_Selection);
        const auto rows = static_cast<std::uint32_t>(m_Profiles.size());
        // The selection stays on the same index and so moves to the following name. When the last
        // of 5 rows goes, index 4 becomes 3. The test for 0 keeps rows - 1 from wrapping to a huge
        // number.
        m_Selection = rows == 0 ? 0 : std::min(m_Selection, rows - 1);
        ScrollToSelection();
        // There is room for a new profile again, so the reason for the refusal no longer holds.
        if (m_Profiles.size() < GUI_Profile_MaxProfiles)
            m_Notice.clear();
    }
    m_Focus = FOCUS_LIST;
}

void ProfileScreen::OnCreateButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    CreateProfile();
}

void ProfileScreen::OnSelectButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    SelectProfile();
}

void ProfileScreen::OnExitButton(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    PlayClickSound();
    m_Command = SCREEN_MENU_EXIT;
}

void ProfileScreen::OnEditPress(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    m_Focus = FOCUS_EDIT;
}

// Takes the focus even when no row is hit. The height is counted from the box's top: with a
// padding of 10 and lines of 24, a press at 60 gives 2.08, the third row shown, and with
// m_FirstRow at 5 it selects row 7.
void ProfileScreen::OnListPress(GuiControl* /*control*/, const common::VEC2& point)
{
    m_Focus = FOCUS_LIST;
    const float r = (point.y - GUI_Profile_ListPadding) / GetLineHeight();
    if (r <= 0.0f || m_Profiles.empty())
        return;
    // Only a row the box shows can be hit.
    const auto shown = std::min(static_cast<std::uint32_t>(r), GetVisibleRowCount() - 1);
    // A press in the empty space under the last name selects that last name.
    m_Selection = std::min(m_FirstRow + shown, static_cast<std::uint32_t>(m_Profiles.size()) - 1);
}

void ProfileScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    DrawBackground();
    DrawFrame(m_EditBox->Rect);
    DrawFrame(m_ListBox->Rect);

    const GuiControl* const buttons[] = {m_CreateButton, m_SelectButton, m_DeleteButton, m_ExitButton};
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    for (const GuiControl* button : buttons) {
        const std::uint32_t state = button->Pressed ? 1 : (button->Hovered ? 2 : 0);
        canvas.DrawRect(button->Rect, gfx2d::FRAME_COMPLEX + state);
    }

    const float p = GUI_Profile_ListPadding;
    const float h = GetLineHeight();
    const common::RECTF& list = m_ListBox->Rect;
    const std::uint32_t visible = GetVisibleRowCount();
    // One past the last row drawn: with 12 names and 10 visible rows it is 10 from row 0 and 12
    // from row 2.
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(m_Profiles.size(), m_FirstRow + visible));
    // The bar shows only while the list has the focus, and the wheel may have scrolled the
    // selected row out of the box. It is drawn before the texts so that the name lies on top of
    // it.
    if (m_Focus == FOCUS_LIST && IsRow(m_Selection) && m_Selection >= m_FirstRow && m_Selection < end) {
        const float top = list.top + p + static_cast<float>(m_Selection - m_FirstRow) * h;
        canvas.SetColor(GUI_Profile_SelectionBkgColor);
        canvas.SetSprite(nullptr);
        canvas.DrawRect({list.left + p, top, list.right - p, top + h}, 0);
    }

    canvas.SetFont(m_Font);
    canvas.SetColor(GUI_TextColor);
    const float width = frame::Get2DWidth();
    panel::DrawPanelText(canvas, {0.0f, GUI_Profile_HeaderTop, width, GUI_Profile_HeaderTop + 100.0f}, TEXT_CENTER_TOP,
             m_HeaderText);
    const common::RECTF& edit = m_EditBox->Rect;
    // The bar marking the end of the input exists only in the drawn text; m_TypedName never
    // contains it.
    panel::DrawPanelText(canvas, {edit.left + GUI_Profile_EditPadding, edit.top, edit.right, edit.bottom}, TEXT_LEFT_MIDDLE,
             m_Focus == FOCUS_EDIT ? m_TypedName + L"|" : m_TypedName);
    // Only the rows the box holds, each cut to the box's width.
    for (std::uint32_t i = m_FirstRow; i < end; ++i) {
        const float top = list.top + p + static_cast<float>(i - m_FirstRow) * h;
        panel::DrawPanelText(canvas, {list.left + p, top, list.right - p, top + h}, TEXT_LEFT_CLIPPED, m_Profiles[i]);
    }
    if (!m_Notice.empty()) {
        canvas.SetColor(GUI_HighlightTextColor);
        // Bottom alignment puts the notice half a control space above the edit box, whatever the
        // height of its line.
        panel::DrawPanelText(canvas, {0.0f, GUI_Profile_HeaderTop, width, edit.top - GUI_Profile_ControlSpace / 2.0f},
                 TEXT_CENTER_BOTTOM, m_Notice);
    }

    canvas.SetColor(GUI_ButtonTextColor);
    // Paired with buttons by index, so both arrays must keep the same order.
    const std::wstring* const captions[] = {&m_CreateText, &m_SelectText, &m_DeleteText, &m_ExitText};
    for (std::size_t i = 0; i < 4; ++i)
        panel::DrawPanelText(canvas, buttons[i]->Rect, TEXT_CENTER_MIDDLE, *captions[i]);
}

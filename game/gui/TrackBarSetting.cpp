/*
 * Turns keys, button clicks and knob drags into changes of a value that the derived class owns.
 * Input ends in Decrease, Increase or SetPosition, followed by Changed. Draw goes the other way
 * and asks GetPosition and GetText for what to show, so no copy of the value is kept here. Setup
 * has to run before the row has any controls; they live in the owner screen, and the destructor
 * takes them out again.
 */
#include "game/gui/TrackBarSetting.hpp"

#include <algorithm>

#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/gfx2d/ComplexFrame.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
// A single line, left-aligned and vertically centred.
constexpr unsigned long TEXT_LEFT_MIDDLE = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

} // namespace

TrackBarSetting::TrackBarSetting(GuiScreen& owner)
    : BaseSetting(owner), m_ButtonSprite(gfx2d::g_SpriteRepository->MustGetSprite(L"MenuButton"))
{
}

// The controls' callbacks are bound to this object, so they must not stay in the owner after it.
// All three are null if Setup never ran.
TrackBarSetting::~TrackBarSetting()
{
    for (GuiControl* control : {m_Bar, m_IncreaseButton, m_DecreaseButton})
        if (control != nullptr)
            m_Owner.RemoveAt(m_Owner.IndexOf(control));
}

void TrackBarSetting::Setup(const common::RECTF& rect, const std::wstring& label, const std::wstring& iconName)
{
    BaseSetting::Setup(rect, label, iconName);
    m_TextPos = {rect.left + GUI_Settings_ValueLeft, (rect.top + rect.bottom) / 2.0f};
    const float l = rect.left;
    const float b1 = l + GUI_Settings_Button1Left;
    const float b2 = l + GUI_Settings_Button2Left;
    const common::RECTF decrease{b1, rect.top, b1 + GUI_Settings_ButtonCX, rect.bottom};
    const common::RECTF increase{b2, rect.top, b2 + GUI_Settings_ButtonCX, rect.bottom};
    const common::RECTF bar{l + GUI_Settings_TrackbarLeft, rect.top, l + GUI_Settings_TrackbarRight, rect.bottom};
    // m_Bar is created last, so when it exists the two buttons do as well. Moving the rectangles
    // keeps the controls and their callbacks, where adding again would leave duplicates in the
    // owner.
    if (m_Bar != nullptr) {
        m_DecreaseButton->Rect = decrease;
        m_IncreaseButton->Rect = increase;
        m_Bar->Rect = bar;
        return;
    }
    m_DecreaseButton = new GuiControl(decrease, false);
    m_Owner.Add(m_DecreaseButton);
    m_DecreaseButton->OnClickCallback = GuiPointCallback::Of<&TrackBarSetting::OnDecreaseClick>(this);
    m_IncreaseButton = new GuiControl(increase, false);
    m_Owner.Add(m_IncreaseButton);
    m_IncreaseButton->OnClickCallback = GuiPointCallback::Of<&TrackBarSetting::OnIncreaseClick>(this);
    m_Bar = new GuiControl(bar, false);
    m_Owner.Add(m_Bar);
    m_Bar->OnDragCallback = GuiDragCallback::Of<&TrackBarSetting::OnBarDrag>(this);
}

// Changed follows a step even when the value stays as it was, such as Left on a yes-no row already
// at "No". Other keys do nothing.
void TrackBarSetting::OnKey(std::uint32_t key)
{
    if (key == VK_LEFT) {
        Decrease();
        Changed();
    } else if (key == VK_RIGHT) {
        Increase();
        Changed();
    }
}

void TrackBarSetting::OnDecreaseClick(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Decrease();
    Changed();
}

void TrackBarSetting::OnIncreaseClick(GuiControl* /*control*/, const common::VEC2& /*point*/)
{
    Increase();
    Changed();
}

void TrackBarSetting::OnBarDrag(GuiControl* /*control*/, const common::VEC2& point, const common::VEC2& /*normalised*/)
{
    // The knob's centre travels between half a knob from either end.
    const float travel = (GUI_Settings_TrackbarRight - GUI_Settings_TrackbarLeft) - 2.0f * GUI_Settings_BarHalfCX;
    // point.x is measured from the bar's left edge. With a bar 200 wide and half a knob of 10,
    // travel is 180 and x = 100 gives 90 / 180 = 0.5; x below 10 is clamped to 0. A bar no wider
    // than its knob gives 0 instead of a division by zero.
    const float position = travel > 0.0f ? (point.x - GUI_Settings_BarHalfCX) / travel : 0.0f;
    SetPosition(std::clamp(position, 0.0f, 1.0f));
    Changed();
}

std::uint32_t TrackBarSetting::GetState(const GuiControl& control) const
{
    if (control.Pressed)
        return 1;
    // The condition reads as (Hovered || Focused), so keyboard focus highlights the knob and both
    // buttons together.
    return control.Hovered || Focused ? 2 : 0;
}

void TrackBarSetting::Draw()
{
    DrawIconAndLabel();
    if (m_Bar == nullptr)
        return;
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const common::RECTF& row = GetRect();
    const common::RECTF& bar = m_Bar->Rect;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_ButtonSprite);
    // Taking a quarter of the setting height off the top and bottom makes the groove thinner than
    // the knob.
    const float inset = 0.25f * GUI_Settings_SettingCY;
    canvas.DrawRect({bar.left, row.top + inset, bar.right, row.bottom - inset}, gfx2d::FRAME_COMPLEX + 1);
    const float half = GUI_Settings_BarHalfCX;
    // The inverse of OnBarDrag, so the knob's centre lands under the dragging pointer when the
    // value keeps the exact position. Change both together.
    const float centre = bar.left + half + GetPosition() * ((bar.right - bar.left) - 2.0f * half);
    canvas.DrawRect({centre - half, row.top, centre + half, row.bottom}, gfx2d::FRAME_COMPLEX + GetState(*m_Bar));
    canvas.DrawRect(m_DecreaseButton->Rect, gfx2d::FRAME_COMPLEX + GetState(*m_DecreaseButton));
    canvas.DrawRect(m_IncreaseButton->Rect, gfx2d::FRAME_COMPLEX + GetState(*m_IncreaseButton));

    canvas.SetColor(GUI_ButtonTextColor);
    panel::DrawPanelText(canvas, m_DecreaseButton->Rect, panel::TEXT_CAPTION, L"<");
    panel::DrawPanelText(canvas, m_IncreaseButton->Rect, panel::TEXT_CAPTION, L">");
    canvas.SetColor(GUI_TextColor);
    const float textHalf = GUI_Settings_SettingCY / 2.0f;
    const common::RECTF value{m_TextPos.x, m_TextPos.y - textHalf, row.right, m_TextPos.y + textHalf};
    panel::DrawPanelText(canvas, value, TEXT_LEFT_MIDDLE, GetText());
}

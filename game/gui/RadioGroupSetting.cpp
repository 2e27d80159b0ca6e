/*
 * Keeps one item of a column selected, with a clickable control for each item on the owner's
 * GuiScreen. Item i of m_Items belongs to control i of m_Controls, and clicks, keys and drawing
 * all rely on that shared order. A click or key that moves the selection reports it through
 * Changed, while SetSelected sets it silently.
 */
#include "game/gui/RadioGroupSetting.hpp"

#include <algorithm>

#include <windows.h>

#include "game/app/GameConstants.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/PanelDrawing.hpp"

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
// A single line, left-aligned and vertically centred.
constexpr unsigned long TEXT_LEFT_MIDDLE = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

} // namespace

RadioGroupSetting::RadioGroupSetting(GuiScreen& owner)
    : BaseSetting(owner), m_CheckboxSprite(gfx2d::g_SpriteRepository->MustGetSprite(L"MenuCheckbox"))
{
}

// The controls' callbacks point to this object, so they are taken out with it. The owner must
// therefore outlive the group.
RadioGroupSetting::~RadioGroupSetting()
{
    for (GuiControl* control : m_Controls)
        m_Owner.RemoveAt(m_Owner.IndexOf(control));
}

void RadioGroupSetting::AddItem(const std::wstring& text)
{
    const common::RECTF& row = GetRect();
    // Uses the count before the new item is added: with items 24 high, the third starts 48 below
    // the row's top.
    const float top = row.top + static_cast<float>(m_Items.size()) * GUI_Settings_RadioItemCY;
    const common::RECTF rect{row.left + GUI_Settings_Button1Left, top, row.right, top + GUI_Settings_RadioItemCY};
    auto* control = new GuiControl(rect, false);
    m_Owner.Add(control);
    control->OnClickCallback = GuiPointCallback::Of<&RadioGroupSetting::OnItemClick>(this);
    m_Controls.push_back(control);
    m_Items.push_back(text);
}

void RadioGroupSetting::SetSelected(std::uint32_t index)
{
    m_Selected = m_Items.empty() ? 0 : std::min(index, static_cast<std::uint32_t>(m_Items.size() - 1));
}

void RadioGroupSetting::OnItemClick(GuiControl* control, const common::VEC2& /*point*/)
{
    const auto found = std::find(m_Controls.begin(), m_Controls.end(), control);
    const auto index = static_cast<std::uint32_t>(found - m_Controls.begin());
    // A click on the item already selected reports no change.
    if (found == m_Controls.end() || index == m_Selected)
        return;
    m_Selected = index;
    Changed();
}

// Stops at both ends; without items neither key does anything.
void RadioGroupSetting::OnKey(std::uint32_t key)
{
    if (key == VK_LEFT && m_Selected > 0) {
        --m_Selected;
        Changed();
    } else if (key == VK_RIGHT && m_Selected + 1 < m_Items.size()) {
        ++m_Selected;
        Changed();
    }
}

void RadioGroupSetting::Draw()
{
    DrawIconAndLabel();
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    const common::RECTF& row = GetRect();
    const float size = GUI_Settings_RadioItemCY;
    const float left = row.left + GUI_Settings_Button1Left;
    canvas.SetColor(WHITE);
    canvas.SetSprite(m_CheckboxSprite);
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        const float top = row.top + static_cast<float>(i) * size;
        // Frame 0 is the selected box and frame 1 an unselected one.
        canvas.DrawRect({left, top, left + size, top + size}, i == m_Selected ? 0 : 1);
    }
    canvas.SetColor(GUI_TextColor);
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        const float top = row.top + static_cast<float>(i) * size;
        // The text starts half an item height to the right of its square box.
        panel::DrawPanelText(canvas, {left + 1.5f * size, top, row.right, top + size}, TEXT_LEFT_MIDDLE, m_Items[i]);
    }
}

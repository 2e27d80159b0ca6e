/*
 * Turns mouse events into enter, leave, press, drag and release calls on the controls. A press
 * captures the control under the cursor; until the release, moves are sent to it as drags even
 * when the cursor has left it. Hovering is tracked separately and follows the cursor throughout.
 */
#include "game/gui/GuiScreen.hpp"

namespace {

common::VEC2 RelativeTo(const GuiControl& control, const common::VEC2& point)
{
    return {point.x - control.Rect.left, point.y - control.Rect.top};
}

} // namespace

GuiControl* GuiScreen::HitTest(const common::VEC2& point) const
{
    // Backwards, so that the control added last wins where several overlap.
    for (std::uint32_t i = GetCount(); i > 0; --i) {
        GuiControl* control = GetAt(i - 1);
        if (control->HitTest(point))
            return control;
    }
    return nullptr;
}

bool GuiScreen::OnMouseMove(const common::VEC2& point)
{
    GuiControl* hit = HitTest(point);
    if (m_Captured != nullptr)
        m_Captured->OnDrag(RelativeTo(*m_Captured, point));
    if (hit != m_Hovered) {
        if (GuiControl* left = m_Hovered) {
            // Cleared before the leave callback, which then finds no hovered control.
            m_Hovered = nullptr;
            left->Hovered = false;
            left->OnLeaveCallback(left);
        }
        m_Hovered = hit;
        if (hit != nullptr) {
            hit->Hovered = true;
            hit->OnEnterCallback(hit);
        }
    }
    return hit != nullptr;
}

bool GuiScreen::OnMouseButton(const common::VEC2& point, frame::MouseAction action)
{
    GuiControl* hit = HitTest(point);
    // A double click counts as a press, so the second of two quick clicks works the control too.
    if (action == frame::MouseAction::Press || action == frame::MouseAction::DoubleClick) {
        if (hit != m_Captured) {
            // A press elsewhere while a control is still captured first ends the old capture with
            // a release.
            if (GuiControl* released = m_Captured) {
                m_Captured = nullptr;
                released->OnRelease(RelativeTo(*released, point));
            }
            m_Captured = hit;
            if (hit != nullptr) {
                hit->Pressed = true;
                hit->OnPressCallback(hit, RelativeTo(*hit, point));
            }
        }
    } else if (GuiControl* released = m_Captured) {
        m_Captured = nullptr;
        released->OnRelease(RelativeTo(*released, point));
    }
    return hit != nullptr;
}

// BaseCollection calls this while the control still exists; afterwards the pointers would dangle.
void GuiScreen::OnRemove(GuiControl* control)
{
    if (m_Captured == control)
        m_Captured = nullptr;
    if (m_Hovered == control)
        m_Hovered = nullptr;
}

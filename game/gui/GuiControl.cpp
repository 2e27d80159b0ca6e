/*
 * Decides whether a point lies on a control and passes releases and drags on to its callbacks,
 * which receive points relative to the left-top corner.
 */
#include "game/gui/GuiControl.hpp"

#include <cmath>

bool GuiControl::HitTest(const common::VEC2& point) const
{
    if (point.x < Rect.left || point.x > Rect.right || point.y < Rect.top || point.y > Rect.bottom)
        return false;
    if (!Round)
        return true;
    const float width = Rect.right - Rect.left;
    const float height = Rect.bottom - Rect.top;
    // An ellipse without area covers nothing.
    if (width <= 0.0f || height <= 0.0f)
        return false;
    // Scaling by the size turns the ellipse into a circle of radius 0.5 about (0.5, 0.5). In a 200
    // by 100 control the corner (0, 0) is 0.71 away and misses; (100, 0) is exactly 0.5 away and
    // hits.
    const float u = (point.x - Rect.left) / width;
    const float v = (point.y - Rect.top) / height;
    return std::sqrt((0.5f - u) * (0.5f - u) + (0.5f - v) * (0.5f - v)) <= 0.5f;
}

void GuiControl::OnRelease(const common::VEC2& relative)
{
    OnReleaseCallback(this, relative);
    // HitTest wants screen coordinates, so the corner is added back.
    if (!OnClickCallback.IsEmpty() && HitTest({relative.x + Rect.left, relative.y + Rect.top}))
        OnClickCallback(this, relative);
    // Cleared last: both callbacks still see the control as pressed, and it must outlive them.
    Pressed = false;
}

void GuiControl::OnDrag(const common::VEC2& relative)
{
    if (OnDragCallback.IsEmpty())
        return;
    const float width = Rect.right - Rect.left;
    const float height = Rect.bottom - Rect.top;
    // Along an extent of no length the normalised point stays at 0.
    const common::VEC2 normalised{width != 0.0f ? relative.x / width : 0.0f,
                                  height != 0.0f ? relative.y / height : 0.0f};
    OnDragCallback(this, relative, normalised);
}

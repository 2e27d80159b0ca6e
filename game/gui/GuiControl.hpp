// A clickable area of a GUI screen: a rectangle, or the ellipse inscribed in
// it, with optional callbacks for the cursor entering and leaving it, presses,
// releases, clicks and drags. Points given to the callbacks are relative to the
// control's left-top corner.
#pragma once

#include "Common/MathTypes.hpp"
#include "game/gui/GuiCallback.hpp"

class GuiControl;

using GuiHoverCallback = GuiCallback<GuiControl*>;
using GuiPointCallback = GuiCallback<GuiControl*, const common::VEC2&>;
// The point and the point divided by the control's size.
using GuiDragCallback = GuiCallback<GuiControl*, const common::VEC2&, const common::VEC2&>;

class GuiControl {
public:
    GuiControl(const common::RECTF& rect, bool round) : Rect(rect), Round(round) {}

    // The point in the GUI screen's coordinates; the edges belong to the control.
    bool HitTest(const common::VEC2& point) const;
    // The release callback, then the click callback when the point is still over the control.
    void OnRelease(const common::VEC2& relative);
    void OnDrag(const common::VEC2& relative);

    GuiHoverCallback OnEnterCallback;
    GuiHoverCallback OnLeaveCallback;
    GuiPointCallback OnPressCallback;
    GuiPointCallback OnReleaseCallback;
    GuiPointCallback OnClickCallback;
    GuiDragCallback OnDragCallback;
    // In the GUI screen's coordinates; screens rewrite it to lay out again.
    common::RECTF Rect;
    bool Round;
    bool Hovered = false;
    bool Pressed = false;
};

// One screen's clickable controls with the screen's origin, the control under
// the cursor and the control being pressed. Controls added later lie on top.
#pragma once

#include "Common/MathTypes.hpp"
#include "game/frame/IInputObject.hpp"
#include "game/gui/BaseCollection.hpp"
#include "game/gui/GuiControl.hpp"

class GuiScreen : public BaseCollection<GuiControl> {
public:
    // Points are in the GUI screen's coordinates: 2D space minus the origin.
    // Each returns whether a control is under the cursor.
    bool OnMouseMove(const common::VEC2& point);
    bool OnMouseButton(const common::VEC2& point, frame::MouseAction action);

    GuiControl* GetHovered() const { return m_Hovered; }
    GuiControl* GetCaptured() const { return m_Captured; }

    common::VEC2 Origin{0.0f, 0.0f};
    bool Active = true;

protected:
    // So that no leave or release reaches a removed control.
    void OnRemove(GuiControl* control) override;

private:
    GuiControl* HitTest(const common::VEC2& point) const;

    GuiControl* m_Hovered = nullptr;
    GuiControl* m_Captured = nullptr;
};

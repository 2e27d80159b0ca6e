// The program-wide registry of GUI screens, offered every mouse event before
// the top screen. The last active GUI screen registered is the topmost and the
// only one that receives events.
#pragma once

#include "Common/MathTypes.hpp"
#include "game/frame/IInputObject.hpp"
#include "game/gui/BaseCollection.hpp"
#include "game/gui/GuiScreen.hpp"

class GuiSystem : public BaseCollection<GuiScreen> {
public:
    // Made empty on the first call, destroyed at exit.
    static GuiSystem& Instance();

    // Points in 2D space. True when a control is under the cursor: the event
    // is then not passed on to the top screen.
    bool OnMouseMove(const common::VEC2& point);
    // Only the left button works the controls.
    bool OnMouseButton(const common::VEC2& point, frame::MouseButton button, frame::MouseAction action);

private:
    GuiSystem() = default;

    GuiScreen* GetTopScreen() const;
};

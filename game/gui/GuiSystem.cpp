/*
 * Routes mouse events to the topmost active GUI screen, shifted into its coordinates. An inactive
 * screen is skipped; an active one hides those below it even where it has no control.
 */
#include "game/gui/GuiSystem.hpp"

GuiSystem& GuiSystem::Instance()
{
    static GuiSystem instance;
    return instance;
}

GuiScreen* GuiSystem::GetTopScreen() const
{
    for (std::uint32_t i = GetCount(); i > 0; --i) {
        GuiScreen* screen = GetAt(i - 1);
        if (screen->Active)
            return screen;
    }
    return nullptr;
}

bool GuiSystem::OnMouseMove(const common::VEC2& point)
{
    GuiScreen* screen = GetTopScreen();
    if (screen == nullptr)
        return false;
    return screen->OnMouseMove({point.x - screen->Origin.x, point.y - screen->Origin.y});
}

bool GuiSystem::OnMouseButton(const common::VEC2& point, frame::MouseButton button, frame::MouseAction action)
{
    GuiScreen* screen = GetTopScreen();
    // Other buttons report false even over a control, so they still reach the top screen.
    if (screen == nullptr || button != frame::MouseButton::Left)
        return false;
    return screen->OnMouseButton({point.x - screen->Origin.x, point.y - screen->Origin.y}, action);
}

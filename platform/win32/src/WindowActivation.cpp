/*
 * Keeps one active window handle and sends the activation messages straight to the window
 * procedures when Activate or Deactivate changes it. g_Active changes before the first send, so a
 * handler that asks for the active window gets the new answer, and activating the same window
 * again from a handler returns at once. Active() drops a handle whose window is gone, so the next
 * activation starts with WM_ACTIVATEAPP.
 */
#include "WindowActivation.hpp"

#include "Window.hpp"

namespace win32 {
namespace {

HWND g_Active = nullptr;

// The high word carries the minimised flag: a minimised window going inactive gets 0x00010000.
WPARAM ActivateParam(WORD state, const Window& window)
{
    return MAKELONG(state, window.State() == ShowState::Minimized ? 1 : 0);
}

} // namespace

HWND WindowActivation::Active()
{
    if (g_Active && !Window::Find(g_Active))
        g_Active = nullptr;
    return g_Active;
}

void WindowActivation::Activate(const std::shared_ptr<Window>& window)
{
    const HWND previous = Active();
    if (previous == window->Handle())
        return;
    g_Active = window->Handle();
    if (const std::shared_ptr<Window> old = Window::Find(previous)) {
        old->CountDeactivation();
        old->Send(WM_ACTIVATE, ActivateParam(WA_INACTIVE, *old), reinterpret_cast<LPARAM>(window->Handle()));
        old->Send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(window->Handle()), 0);
    } else {
        window->Send(WM_ACTIVATEAPP, TRUE, 0);
    }
    window->Send(WM_ACTIVATE, ActivateParam(WA_ACTIVE, *window), reinterpret_cast<LPARAM>(previous));
    window->Send(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

void WindowActivation::Deactivate(const std::shared_ptr<Window>& window)
{
    if (Active() != window->Handle())
        return;
    g_Active = nullptr;
    window->CountDeactivation();
    window->Send(WM_ACTIVATE, ActivateParam(WA_INACTIVE, *window), 0);
    window->Send(WM_ACTIVATEAPP, FALSE, 0);
    window->Send(WM_KILLFOCUS, 0, 0);
}

} // namespace win32

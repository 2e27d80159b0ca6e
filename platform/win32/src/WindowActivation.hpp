// Which window is active, and the activation messages that go with a change:
// WM_ACTIVATEAPP when the program gains or loses its last active window,
// WM_ACTIVATE and the focus messages around every change.
#pragma once

#include <memory>

#include <windows.h>

namespace win32 {

class Window;

class WindowActivation {
public:
    static HWND Active();
    static void Activate(const std::shared_ptr<Window>& window);
    // Leaves no window active when the given one is.
    static void Deactivate(const std::shared_ptr<Window>& window);
};

} // namespace win32

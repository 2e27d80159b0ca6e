// The mouse, cursor and keyboard-state calls.
#include <map>
#include <memory>

#include <SDL.h>

#include "InputState.hpp"
#include "Window.hpp"
#include "WindowActivation.hpp"
#include "WindowSystem.hpp"

using win32::InputState;
using win32::Window;

namespace {

// What an HCURSOR or HICON stands for. Icons only need distinct handles.
struct CURSOR_OBJECT {
    WORD id = 0;
    SDL_Cursor* cursor = nullptr;
};

// Each handle is the address of an object owned here. Entries are created on first use and not
// erased, so loading the same id again returns the same handle and it stays valid.
std::map<WORD, std::unique_ptr<CURSOR_OBJECT>> g_Cursors;
std::map<WORD, std::unique_ptr<CURSOR_OBJECT>> g_Icons;
HCURSOR g_CurrentCursor = nullptr;
// Kept apart from g_CurrentCursor, which is also null before the first SetCursor, when the cursor
// should still show.
bool g_CursorRemoved = false;
// Starts at 0, the lowest count that shows the cursor: one ShowCursor(FALSE) makes it -1 and hides
// it, and a second one needs two ShowCursor(TRUE) calls to undo.
int g_ShowCount = 0;

SDL_SystemCursor SystemCursorOf(WORD id)
{
    switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    // Also serves the standard ids without a case above, 32512 and 32516.
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

bool IsStandardCursor(WORD id)
{
    return (id >= 32512 && id <= 32516) || (id >= 32642 && id <= 32646) || (id >= 32648 && id <= 32650);
}

// The cursor shows while the show count is not negative and SetCursor(NULL)
// has not taken it away.
void ApplyCursorVisibility()
{
    if (win32::WindowSystem::IsStarted())
        SDL_ShowCursor(g_ShowCount >= 0 && !g_CursorRemoved ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace

HWND SetCapture(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return nullptr;
    // The capture moves before the old window is told, and a window that captures again while
    // holding the capture gets no message.
    const HWND previous = InputState::SetCapture(hWnd);
    if (previous && previous != hWnd)
        if (const std::shared_ptr<Window> old = Window::Find(previous))
            old->Send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    // Some video drivers cannot capture; the layer's own capture still routes messages.
    SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

BOOL ReleaseCapture()
{
    const HWND previous = InputState::SetCapture(nullptr);
    // Without a holder there is nobody to tell, and the call still succeeds.
    if (!previous)
        return TRUE;
    if (win32::WindowSystem::IsStarted())
        SDL_CaptureMouse(SDL_FALSE);
    if (const std::shared_ptr<Window> old = Window::Find(previous))
        old->Send(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    const HWND capture = InputState::Capture();
    // The stored handle may belong to a window that is gone by now; it is then reported as no
    // capture.
    return Window::Find(capture) ? capture : nullptr;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Pumping lets SDL take in waiting mouse input before the stored position is read.
    if (win32::WindowSystem::IsStarted())
        SDL_PumpEvents();
    *lpPoint = InputState::CursorPos();
    return TRUE;
}

BOOL SetCursorPos(int X, int Y)
{
    InputState::SetCursorPos(POINT{X, Y});
    if (!win32::WindowSystem::IsStarted())
        return TRUE;
    // Warping inside one of the windows moves the mouse there, and the move
    // arrives as a WM_MOUSEMOVE, as on Windows.
    std::shared_ptr<Window> target = Window::Find(win32::WindowActivation::Active());
    for (const std::shared_ptr<Window>& window : Window::All()) {
        if (target)
            break;
        if (window->Visible())
            target = window;
    }
    if (target) {
        const POINT origin = target->ClientOrigin();
        // SDL expects coordinates relative to the window, so the client origin is subtracted: X
        // 500 with an origin at 120 warps to 380.
        SDL_WarpMouseInWindow(target->Sdl(), X - origin.x, Y - origin.y);
    } else {
        SDL_WarpMouseGlobal(X, Y);
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    // Both conversions shift by the same client origin in opposite directions, so one undoes the
    // other as long as the window has not moved.
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    const POINT origin = window->ClientOrigin();
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    const POINT origin = window->ClientOrigin();
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

int ShowCursor(BOOL bShow)
{
    g_ShowCount += bShow ? 1 : -1;
    ApplyCursorVisibility();
    return g_ShowCount;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = g_CurrentCursor;
    g_CurrentCursor = hCursor;
    // Null only hides the cursor; the SDL shape stays set, and a later non-null handle shows a
    // cursor again if the show count allows it.
    g_CursorRemoved = hCursor == nullptr;
    // The handle is used directly as a pointer, so it must be null or come from LoadCursorW.
    const CURSOR_OBJECT* object = reinterpret_cast<const CURSOR_OBJECT*>(hCursor);
    if (object && object->cursor)
        SDL_SetCursor(object->cursor);
    ApplyCursorVisibility();
    return previous;
}

HCURSOR GetCursor()
{
    return g_CurrentCursor;
}

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
    // The id is cut to 16 bits above, so without the IS_INTRESOURCE test a pointer to a name could
    // pass for a standard id.
    if (hInstance || !IS_INTRESOURCE(lpCursorName) || !IsStandardCursor(id)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // SDL can create cursors only once its video part runs, so loading a cursor starts the window
    // system. Icons need no SDL object and do without.
    if (!win32::WindowSystem::Start())
        return nullptr;
    std::unique_ptr<CURSOR_OBJECT>& object = g_Cursors[id];
    if (!object) {
        object = std::make_unique<CURSOR_OBJECT>();
        object->id = id;
        object->cursor = SDL_CreateSystemCursor(SystemCursorOf(id));
    }
    return reinterpret_cast<HCURSOR>(object.get());
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpIconName));
    if (hInstance || !IS_INTRESOURCE(lpIconName) || id < 32512 || id > 32517) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::unique_ptr<CURSOR_OBJECT>& object = g_Icons[id];
    if (!object) {
        object = std::make_unique<CURSOR_OBJECT>();
        object->id = id;
    }
    return reinterpret_cast<HICON>(object.get());
}

UINT GetDoubleClickTime()
{
    return win32::WindowSystem::DoubleClickTime;
}

BOOL ClipCursor(const RECT* lpRect)
{
    if (!win32::WindowSystem::IsStarted())
        return TRUE;
    const std::shared_ptr<Window> window = Window::Find(win32::WindowActivation::Active());
    // The rectangle's coordinates are not used: any rectangle confines the mouse to the active
    // window, and null frees it.
    if (window)
        SDL_SetWindowMouseGrab(window->Sdl(), lpRect ? SDL_TRUE : SDL_FALSE);
    return TRUE;
}

SHORT GetAsyncKeyState(int vKey)
{
    // Pumps first to see keys pressed since the last message was handled. GetKeyState does not, so
    // it reflects only input already taken in.
    if (win32::WindowSystem::IsStarted())
        SDL_PumpEvents();
    return InputState::AsyncKeyState(vKey);
}

SHORT GetKeyState(int nVirtKey)
{
    return InputState::KeyState(nVirtKey);
}

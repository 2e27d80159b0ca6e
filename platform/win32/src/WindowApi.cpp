// The window calls: classes, creation and destruction, showing, painting,
// geometry, styles and activation.
#include <algorithm>

#include <SDL.h>

#include "InputState.hpp"
#include "MessageQueue.hpp"
#include "Window.hpp"
#include "WindowActivation.hpp"
#include "WindowSystem.hpp"
#include "win32_window_layer.h"

using win32::InputState;
using win32::ShowState;
using win32::Window;
using win32::WindowActivation;

namespace {

// The default size is an outer one: CreateWindowExW takes the frame off it before asking SDL for a
// client area.
constexpr int DefaultWidth = 800;
constexpr int DefaultHeight = 600;

// A stand-in device context: drawing goes through Direct3D, not GDI.
HDC PaintDc(HWND hWnd)
{
    // The handle value itself serves as the DC, so nothing is allocated and EndPaint has nothing
    // to release.
    return reinterpret_cast<HDC>(hWnd);
}

// Hides before deactivating, so the handlers of the deactivation messages already run against a
// hidden window. A window that is not visible is left alone and gets no messages.
void Hide(const std::shared_ptr<Window>& window)
{
    if (!window->Visible())
        return;
    window->Show(false);
    WindowActivation::Deactivate(window);
}

} // namespace

bool Win32Layer_StartVideo()
{
    return win32::WindowSystem::Start();
}

// The caller becomes a co-owner: the SDL window is destroyed when its last owner lets go, so it
// can outlive the HWND. An unknown handle gives an empty pointer.
std::shared_ptr<SDL_Window> Win32Layer_ShareSdlWindow(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    return window ? window->SharedSdl() : nullptr;
}

unsigned Win32Layer_GetDeactivationCount(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    return window ? window->DeactivationCount() : 0;
}

// Registering a class already starts SDL video, so a video failure shows up here as a zero atom,
// with the last error set by Start().
ATOM RegisterClassW(const WNDCLASSW* lpWndClass)
{
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!win32::WindowSystem::Start())
        return 0;
    return Window::RegisterClass(*lpWndClass);
}

// The instance is not compared; classes are found by name alone.
BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE)
{
    return Window::UnregisterClass(lpClassName);
}

// Creates a hidden SDL window, registers the layer object, then runs WM_CREATE before any size,
// move or show message. Each send runs program code that may destroy the window, so the result is
// checked after WM_CREATE and again at the end. The local shared pointer keeps the object readable
// throughout.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    if (!win32::WindowSystem::Start())
        return nullptr;
    std::shared_ptr<const win32::WINDOW_CLASS> windowClass = Window::FindClass(lpClassName);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Win32 sizes include the frame, SDL sizes do not. With insets of -8, -31, 8, 8 an outer 800 x
    // 600 becomes a client area of 784 x 561, and X = 100 puts the client's left edge at 108.
    const RECT insets = win32::FrameInsets(dwStyle, dwExStyle, hMenu != nullptr);
    const int outerWidth = nWidth == CW_USEDEFAULT ? DefaultWidth : nWidth;
    // The width alone decides whether the default size is used, so nHeight is ignored when nWidth
    // is CW_USEDEFAULT. X decides for the position in the same way.
    const int outerHeight = nWidth == CW_USEDEFAULT ? DefaultHeight : nHeight;
    // A frame larger than the requested size would give zero or less, so each side is held to at
    // least 1.
    const int clientWidth = std::max(1, outerWidth - (insets.right - insets.left));
    const int clientHeight = std::max(1, outerHeight - (insets.bottom - insets.top));
    const int x = X == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : X - insets.left;
    const int y = X == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : Y - insets.top;

    // SDL takes the OpenGL flag at creation, so it is set for every window here. The window stays
    // hidden until ShowWindow, after WM_CREATE has been handled.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared:
    // WS_BORDER alone still gives a borderless window.
    if ((dwStyle & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (dwStyle & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow("", x, y, clientWidth, clientHeight, flags);
    if (!sdl) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto window = std::make_shared<Window>(windowClass, std::shared_ptr<SDL_Window>(sdl, SDL_DestroyWindow));
    // Visibility and show state are tracked separately and start as hidden and normal; the
    // requested bits are applied by ShowWindow below. WM_CREATE still sees the full dwStyle in its
    // CREATESTRUCTW.
    window->SetStyle(dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
    window->SetExStyle(dwExStyle);
    window->SetTitle(lpWindowName ? lpWindowName : L"");
    // The menu argument is kept as the window's id, which GWLP_ID returns.
    window->SetId(reinterpret_cast<LONG_PTR>(hMenu));
    // The window must be registered before WM_CREATE, because the handler may already pass its
    // handle to other window calls.
    const HWND hWnd = Window::Add(window);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = outerWidth;
    cs.cy = outerHeight;
    cs.x = X;
    cs.y = Y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    // A refused creation still goes through DestroyWindow, so the procedure also gets WM_DESTROY
    // and WM_NCDESTROY. The error is set afterwards so that nothing done while destroying replaces
    // it.
    if (window->Send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hWnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed its own window and returned something other than
    // -1.
    if (window->Destroyed())
        return nullptr;
    window->ReportSize();
    window->ReportMove();
    if (dwStyle & WS_VISIBLE)
        ShowWindow(hWnd, (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                         : (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL);
    // The size, move and show messages may have led the program to destroy the window, so the
    // handle is looked up once more.
    return Window::Find(hWnd) ? hWnd : nullptr;
}

// Tears down in a fixed order: the window stays registered while its last messages run, so
// IsWindow is still true inside WM_DESTROY, and it leaves the registry last. The local pointer
// keeps the object alive until the end.
BOOL DestroyWindow(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    if (window->Destroying())
        return TRUE;
    // Must come before Hide and ReleaseCapture: a handler run from there that calls DestroyWindow
    // again then gets TRUE at once instead of a second teardown.
    window->MarkDestroying();
    Hide(window);
    if (InputState::Capture() == hWnd)
        ReleaseCapture();
    window->Send(WM_DESTROY, 0, 0);
    window->Send(WM_NCDESTROY, 0, 0);
    window->MarkDestroyed();
    win32::MessageQueue::RemoveWindow(hWnd);
    Window::Remove(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    // Queries use Find rather than Get, so asking about a dead handle does not set the last error.
    return Window::Find(hWnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    return window && window->Visible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    return window && window->State() == ShowState::Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    return window && window->State() == ShowState::Maximized ? TRUE : FALSE;
}

// Returns whether the window was visible before the call. The cases that change the state report
// the size before they touch activation, so WM_SIZE comes ahead of WM_ACTIVATE.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    const BOOL wasVisible = window->Visible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        Hide(window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    // All three minimising commands leave the window inactive; Deactivate does nothing when
    // another window is the active one.
    case SW_SHOWMINNOACTIVE:
        window->Show(true);
        window->ChangeState(ShowState::Minimized);
        window->ReportSize();
        WindowActivation::Deactivate(window);
        break;
    // SW_SHOWMAXIMIZED has the same value as SW_MAXIMIZE, so this case also serves it.
    case SW_MAXIMIZE:
        window->Show(true);
        window->ChangeState(ShowState::Maximized);
        window->ReportSize();
        WindowActivation::Activate(window);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        window->Show(true);
        window->ChangeState(ShowState::Normal);
        window->ReportSize();
        WindowActivation::Activate(window);
        break;
    case SW_SHOWNOACTIVATE:
        window->Show(true);
        window->ChangeState(ShowState::Normal);
        window->ReportSize();
        break;
    case SW_SHOWNA:
        window->Show(true);
        break;
    // SW_SHOW lands here. The show state is kept, so a minimised window stays minimised.
    default:
        window->Show(true);
        WindowActivation::Activate(window);
        break;
    }
    return wasVisible;
}

// Sends WM_PAINT directly, past the message queue, and only when an update is pending.
BOOL UpdateWindow(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    if (window->NeedsPaint())
        window->Send(WM_PAINT, 0, 0);
    return TRUE;
}

// The rectangle is ignored: the whole window becomes due for painting. A null handle marks every
// registered window.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL bErase)
{
    if (!hWnd) {
        for (const std::shared_ptr<Window>& window : Window::All())
            window->Invalidate(bErase != FALSE);
        return TRUE;
    }
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    window->Invalidate(bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    window->Validate();
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpPaint)
        return nullptr;
    // The erase request is taken before Validate settles the update, and WM_ERASEBKGND goes out
    // only if there was one.
    const bool erase = window->TakeErase();
    window->Validate();
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = PaintDc(hWnd);
    lpPaint->fErase = TRUE;
    if (erase && window->Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0))
        lpPaint->fErase = FALSE;
    const SIZE size = window->ClientSize();
    // Updates are not tracked by region, so the paint rectangle is the full client area.
    lpPaint->rcPaint = RECT{0, 0, size.cx, size.cy};
    return lpPaint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*)
{
    // BeginPaint has already validated the window, so there is no state left to close.
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpRect)
        return FALSE;
    const SIZE size = window->ClientSize();
    *lpRect = RECT{0, 0, size.cx, size.cy};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpRect)
        return FALSE;
    *lpRect = window->FrameRect();
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT insets = win32::FrameInsets(dwStyle, dwExStyle, bMenu != FALSE);
    // Left and top insets are negative, so adding all four grows the rectangle outwards. With
    // insets of -8, -31, 8, 8 a client area of 0, 0, 784, 561 becomes -8, -31, 792, 569, which is
    // 800 x 600.
    lpRect->left += insets.left;
    lpRect->top += insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    if (!(uFlags & SWP_NOZORDER)) {
        if (hWndInsertAfter == HWND_TOPMOST)
            SDL_SetWindowAlwaysOnTop(window->Sdl(), SDL_TRUE);
        else if (hWndInsertAfter == HWND_NOTOPMOST)
            SDL_SetWindowAlwaysOnTop(window->Sdl(), SDL_FALSE);
    }
    if (!(uFlags & SWP_NOMOVE))
        window->MoveFrame(X, Y);
    if (!(uFlags & SWP_NOSIZE))
        window->ResizeFrame(cx, cy);
    if (uFlags & SWP_SHOWWINDOW)
        window->Show(true);
    if (uFlags & SWP_HIDEWINDOW)
        Hide(window);
    // The reports wait until the move, the resize and the visibility change are done, so a handler
    // they call sees the finished geometry.
    if (!(uFlags & SWP_NOMOVE))
        window->ReportMove();
    if (!(uFlags & SWP_NOSIZE))
        window->ReportSize();
    // SWP_NOREDRAW wins over everything else. Without it a resize, a frame change or a show
    // repaints, while a plain move (SWP_NOSIZE alone) does not.
    if (!(uFlags & SWP_NOREDRAW) && (uFlags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW) || !(uFlags & SWP_NOSIZE)))
        window->Invalidate(true);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    // The null insert-after handle has no effect because SWP_NOZORDER skips that step.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    window->SetTitle(lpString ? lpString : L"");
    return TRUE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window || !lpString || nMaxCount <= 0)
        return 0;
    const std::wstring& title = window->Title();
    // nMaxCount includes the terminator: a 10-character title with nMaxCount 5 copies 4
    // characters, writes the null at index 4 and returns 4.
    const int n = std::min(static_cast<int>(title.size()), nMaxCount - 1);
    title.copy(lpString, static_cast<std::size_t>(n));
    lpString[n] = L'\0';
    return n;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return 0;
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG_PTR>(window->Style());
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(window->ExStyle());
    case GWLP_USERDATA: return window->UserData();
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->Proc());
    // This is the instance the class was registered with, not the one passed to CreateWindowExW.
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->Class().instance);
    case GWLP_ID: return window->Id();
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return 0;
    // The old value is read through the getter before the switch changes it. GWLP_HINSTANCE can be
    // read but not set, so it ends in the default case with an error.
    const LONG_PTR previous = GetWindowLongPtrW(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE:
        // Visibility and the show state change only through their own calls.
        window->SetStyle(static_cast<DWORD>(dwNewLong) & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
        break;
    case GWL_EXSTYLE: window->SetExStyle(static_cast<DWORD>(dwNewLong)); break;
    case GWLP_USERDATA: window->SetUserData(dwNewLong); break;
    case GWLP_WNDPROC: window->SetProc(reinterpret_cast<WNDPROC>(dwNewLong)); break;
    case GWLP_ID: window->SetId(dwNewLong); break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

LONG GetWindowLongW(HWND hWnd, int nIndex)
{
    return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // Styles are widened without sign: WS_POPUP, 0x80000000, stays that value in a 64-bit LONG_PTR
    // instead of filling the upper half with ones. Other values keep their sign.
    const LONG_PTR value = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
                               ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                               : static_cast<LONG_PTR>(dwNewLong);
    return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, value));
}

HWND GetActiveWindow()
{
    return WindowActivation::Active();
}

HWND GetForegroundWindow()
{
    return WindowActivation::Active();
}

HWND GetFocus()
{
    // Focus is not tracked apart from activation, so the active, foreground and focus windows are
    // one and the same.
    return WindowActivation::Active();
}

HWND SetActiveWindow(HWND hWnd)
{
    const HWND previous = WindowActivation::Active();
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return nullptr;
    // A hidden window is not activated, yet the call still returns the window that was active
    // before.
    if (window->Visible())
        WindowActivation::Activate(window);
    return previous;
}

HWND SetFocus(HWND hWnd)
{
    return SetActiveWindow(hWnd);
}

BOOL SetForegroundWindow(HWND hWnd)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    if (!window)
        return FALSE;
    // Raising is asked of SDL even for a hidden window; only a visible one becomes active in the
    // layer.
    SDL_RaiseWindow(window->Sdl());
    if (window->Visible())
        WindowActivation::Activate(window);
    return TRUE;
}

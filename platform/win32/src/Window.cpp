/*
 * Keeps the registries of windows and window classes and ties each Window to its SDL window. A
 * class is registered first; a window made from it takes over its procedure, and Add gives it the
 * handle by which Find, Get and Remove reach it. SDL holds position and size of the client area,
 * and FrameInsets converts between that and the outer frame. Visibility, show state and pending
 * painting are kept as flags here, and the Report methods pass changes on to the window procedure
 * through Send.
 */
#include "Window.hpp"

#include <map>
#include <mutex>

#include <SDL.h>

#include "UnicodeText.hpp"
#include "WindowSystem.hpp"

namespace win32 {
namespace {

// Windows and classes belong to the thread that made them (the game has one);
// the lock only keeps a stray call from another thread from tearing the maps.
std::recursive_mutex g_RegistryLock;
// Holds a reference to each window from Add to Remove. Lookups hand out further references, so a
// window in use survives its removal.
std::map<HWND, std::shared_ptr<Window>> g_Windows;
std::vector<std::shared_ptr<const WINDOW_CLASS>> g_Classes;
// Atoms stay below 0x10000, so one passed in place of a class name is recognised by
// IS_INTRESOURCE.
ATOM g_NextAtom = 0xC000;
// ERROR_CLASS_HAS_WINDOWS, which the shared error header does not name.
constexpr DWORD ClassHasWindows = 1412;

// Takes a class name, compared without regard to case, or an atom in the pointer's low word. The
// caller holds g_RegistryLock.
std::shared_ptr<const WINDOW_CLASS> FindClassShared(LPCWSTR name)
{
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto& c : g_Classes)
            if (c->atom == atom)
                return c;
        return nullptr;
    }
    for (const auto& c : g_Classes)
        if (EqualsNoCase(c->name, name))
            return c;
    return nullptr;
}

} // namespace

// Offsets from the client area to the outer frame, negative at the left and top so that they can
// simply be added. With a frame of 3 and a caption of 20 the result is {-3, -23, 3, 3}. The widest
// matching frame style wins, since a style may carry several of these bits.
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = WindowSystem::SizingFrame;
    else if (style & WS_DLGFRAME)
        frame = WindowSystem::FixedFrame;
    else if (style & WS_BORDER)
        frame = WindowSystem::Border;
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += WindowSystem::ClientEdge;
    int top = frame;
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so both bits must be present; a plain
    // border is not a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += WindowSystem::CaptionHeight;
    if (menu)
        top += WindowSystem::MenuHeight;
    return RECT{-frame, -top, frame, frame};
}

// The procedure is read through m_Class because the parameter has been moved from by then. This
// needs m_Class to be declared before m_Proc and the class not to be null.
Window::Window(std::shared_ptr<const WINDOW_CLASS> windowClass, std::shared_ptr<SDL_Window> sdlWindow)
    : m_Class(std::move(windowClass)), m_Sdl(std::move(sdlWindow)), m_Proc(m_Class->proc)
{
}

std::shared_ptr<Window> Window::Find(HWND hWnd)
{
    std::lock_guard lock(g_RegistryLock);
    const auto it = g_Windows.find(hWnd);
    return it == g_Windows.end() ? nullptr : it->second;
}

// Like Find, but for API calls that must leave an error code when the handle is unknown.
std::shared_ptr<Window> Window::Get(HWND hWnd)
{
    std::shared_ptr<Window> window = Find(hWnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> Window::FindBySdlId(unsigned sdlWindowId)
{
    std::lock_guard lock(g_RegistryLock);
    for (const auto& [handle, window] : g_Windows)
        if (SDL_GetWindowID(window->Sdl()) == sdlWindowId)
            return window;
    return nullptr;
}

HWND Window::Add(std::shared_ptr<Window> window)
{
    std::lock_guard lock(g_RegistryLock);
    // The object's address serves as the handle. It is unique while the window lives, but a later
    // window may get the same value.
    window->m_Handle = reinterpret_cast<HWND>(window.get());
    const HWND handle = window->m_Handle;
    g_Windows[handle] = std::move(window);
    return handle;
}

void Window::Remove(HWND hWnd)
{
    // Declared outside the locked block: if this is the last reference, the window is destroyed
    // after the lock has been released.
    std::shared_ptr<Window> keep;
    {
        std::lock_guard lock(g_RegistryLock);
        const auto it = g_Windows.find(hWnd);
        if (it == g_Windows.end())
            return;
        keep = std::move(it->second);
        g_Windows.erase(it);
    }
}

// A copy of the list, so the caller can add or remove windows while going through it.
std::vector<std::shared_ptr<Window>> Window::All()
{
    std::lock_guard lock(g_RegistryLock);
    std::vector<std::shared_ptr<Window>> all;
    for (const auto& [handle, window] : g_Windows)
        all.push_back(window);
    return all;
}

std::shared_ptr<const WINDOW_CLASS> Window::FindClass(LPCWSTR name)
{
    std::lock_guard lock(g_RegistryLock);
    return FindClassShared(name);
}

ATOM Window::RegisterClass(const WNDCLASSW& wc)
{
    std::lock_guard lock(g_RegistryLock);
    // A name that is really an atom cannot be registered, as it holds no text.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClassShared(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WINDOW_CLASS>();
    c->name = wc.lpszClassName;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    c->atom = g_NextAtom++;
    g_Classes.push_back(c);
    return c->atom;
}

BOOL Window::UnregisterClass(LPCWSTR name)
{
    std::lock_guard lock(g_RegistryLock);
    const std::shared_ptr<const WINDOW_CLASS> c = FindClassShared(name);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows are compared by the class object itself, not by name. The class stays registered as
    // long as one window in the map uses it.
    for (const auto& [handle, window] : g_Windows)
        if (&window->Class() == c.get()) {
            SetLastError(ClassHasWindows);
            return FALSE;
        }
    std::erase(g_Classes, c);
    return TRUE;
}

// Calls the procedure directly, without the queue and without taking the registry lock. A
// destroyed window gets no more messages and answers 0.
LRESULT Window::Send(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_Destroyed)
        return 0;
    return m_Proc(m_Handle, msg, wParam, lParam);
}

DWORD Window::Style() const
{
    // These three bits come from the tracked state and not from the stored style, so a WS_VISIBLE
    // passed to SetStyle neither shows the window nor appears here while it is hidden.
    DWORD style = m_Style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    if (m_Visible)
        style |= WS_VISIBLE;
    if (m_State == ShowState::Minimized)
        style |= WS_MINIMIZE;
    if (m_State == ShowState::Maximized)
        style |= WS_MAXIMIZE;
    return style;
}

void Window::SetStyle(DWORD style)
{
    m_Style = style;
    ApplyDecorations();
}

void Window::ApplyDecorations()
{
    SDL_SetWindowBordered(m_Sdl.get(), (m_Style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_Sdl.get(), (m_Style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
}

POINT Window::ClientOrigin() const
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_Sdl.get(), &x, &y);
    return POINT{x, y};
}

SIZE Window::ClientSize() const
{
    // A minimized window has an empty client area, whatever size SDL still keeps for it. FrameRect
    // asks SDL itself and so keeps the full size.
    if (m_State == ShowState::Minimized)
        return SIZE{0, 0};
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_Sdl.get(), &w, &h);
    return SIZE{w, h};
}

RECT Window::FrameRect() const
{
    const POINT origin = ClientOrigin();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_Sdl.get(), &w, &h);
    const RECT insets = FrameInsets(m_Style, m_ExStyle, false);
    return RECT{origin.x + insets.left, origin.y + insets.top, origin.x + w + insets.right,
                origin.y + h + insets.bottom};
}

// The reverse of FrameRect: SDL wants the client position, so the negative insets are subtracted.
// A frame at x 100 with a left inset of -3 puts the client area at 103.
void Window::MoveFrame(int x, int y)
{
    const RECT insets = FrameInsets(m_Style, m_ExStyle, false);
    SDL_SetWindowPosition(m_Sdl.get(), x - insets.left, y - insets.top);
}

void Window::ResizeFrame(int cx, int cy)
{
    const RECT insets = FrameInsets(m_Style, m_ExStyle, false);
    // A frame width of 200 with insets of -3 and 3 leaves 194 for the client area.
    const int w = cx - (insets.right - insets.left);
    const int h = cy - (insets.bottom - insets.top);
    // SDL does not accept sizes below 1, which a frame smaller than its own borders would give.
    SDL_SetWindowSize(m_Sdl.get(), w > 1 ? w : 1, h > 1 ? h : 1);
}

void Window::Show(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    if (visible) {
        SDL_ShowWindow(m_Sdl.get());
        // A window that has just appeared has to be painted completely, background included.
        Invalidate(true);
    } else {
        SDL_HideWindow(m_Sdl.get());
    }
}

void Window::ChangeState(ShowState state, bool fromSystem)
{
    if (state == m_State)
        return;
    // Stored before SDL is called, so a later report of the same state finds nothing to change.
    m_State = state;
    // The desktop has already made the change, so it is just recorded and not asked for again.
    if (fromSystem)
        return;
    switch (state) {
    case ShowState::Minimized:
        SDL_MinimizeWindow(m_Sdl.get());
        break;
    case ShowState::Maximized:
        SDL_MaximizeWindow(m_Sdl.get());
        break;
    case ShowState::Normal:
        SDL_RestoreWindow(m_Sdl.get());
        break;
    }
}

void Window::ReportSize()
{
    const WPARAM type = m_State == ShowState::Minimized   ? SIZE_MINIMIZED
                        : m_State == ShowState::Maximized ? SIZE_MAXIMIZED
                                                          : SIZE_RESTORED;
    const SIZE size = ClientSize();
    // The type counts as well as the size: going from maximized to restored is reported even if
    // the size stayed the same. The first call always reports.
    if (m_SizeReported && type == m_LastSizeType && size.cx == m_LastSize.cx && size.cy == m_LastSize.cy)
        return;
    // Recorded before sending, because the procedure may cause another ReportSize while it handles
    // WM_SIZE, which would then repeat the message.
    m_SizeReported = true;
    m_LastSizeType = type;
    m_LastSize = size;
    // Width in the low word, height in the high word: 640 by 480 is 480 * 65536 + 640 = 31457920.
    Send(WM_SIZE, type, MAKELONG(size.cx, size.cy));
}

void Window::ReportMove()
{
    const POINT origin = ClientOrigin();
    if (m_MoveReported && origin.x == m_LastMove.x && origin.y == m_LastMove.y)
        return;
    m_MoveReported = true;
    m_LastMove = origin;
    // Negative positions are cut to 16 bits, -5 becoming 0xFFFB, so the receiver has to read the
    // words as signed.
    Send(WM_MOVE, 0, MAKELONG(origin.x, origin.y));
}

void Window::Invalidate(bool erase)
{
    m_UpdatePending = true;
    // A request to erase stays until it is taken or the window is validated; a later
    // Invalidate(false) does not cancel it.
    m_ErasePending = m_ErasePending || erase;
}

void Window::Validate()
{
    m_UpdatePending = false;
    m_ErasePending = false;
}

// The pending flag is left alone while the window is hidden or minimized, so the painting is made
// up for once it can be seen again.
bool Window::NeedsPaint() const
{
    return m_UpdatePending && m_Visible && m_State != ShowState::Minimized && !m_Destroyed;
}

// Reports the erase request once; the next call gives false until another Invalidate(true).
bool Window::TakeErase()
{
    const bool erase = m_ErasePending;
    m_ErasePending = false;
    return erase;
}

void Window::SetTitle(std::wstring title)
{
    m_Title = std::move(title);
    std::string utf8;
    // Encoding stops at an element that is no Unicode scalar value. SDL then shows the part before
    // it, while m_Title keeps the whole text.
    EncodeUtf8(m_Title, utf8);
    SDL_SetWindowTitle(m_Sdl.get(), utf8.c_str());
}

} // namespace win32

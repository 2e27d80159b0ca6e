/*
 * Picks a Translate function by SDL event type and builds the message parameters there. For keys
 * and buttons the new state goes into InputState first; a target window is chosen next, and
 * modifiers, mouse keys or cursor are then read back to fill wParam and lParam, so that order has
 * to stay. Input ends in MessageQueue::Post, while window events call straight into the Window or
 * WindowActivation. The last button press is kept between calls to recognise double clicks.
 */
#include "MessageTranslator.hpp"

#include <cmath>
#include <cstdlib>

#include <SDL.h>

#include "InputKeys.hpp"
#include "InputState.hpp"
#include "MessageQueue.hpp"
#include "UnicodeText.hpp"
#include "Window.hpp"
#include "WindowActivation.hpp"
#include "WindowSystem.hpp"

namespace win32 {
namespace {

// The press that a following one may complete to a double click. It is invalid before the first
// press and after a double click; time is in GetTickCount milliseconds and pt is in screen
// coordinates.
struct LAST_CLICK {
    bool valid = false;
    HWND hWnd = nullptr;
    int button = 0;
    DWORD time = 0;
    POINT pt = {0, 0};
};
LAST_CLICK g_LastClick;

// Keyboard input goes to the active window, as to the focus window on Windows.
std::shared_ptr<Window> KeyboardTarget(unsigned sdlWindowId)
{
    // The active window wins even when SDL names another one; SDL's window serves only while no
    // active window is found.
    if (std::shared_ptr<Window> active = Window::Find(WindowActivation::Active()))
        return active;
    return Window::FindBySdlId(sdlWindowId);
}

// Mouse input goes to the capturing window, else to the window under the mouse.
std::shared_ptr<Window> MouseTarget(unsigned sdlWindowId)
{
    if (std::shared_ptr<Window> capture = Window::Find(InputState::Capture()))
        return capture;
    if (std::shared_ptr<Window> under = Window::FindBySdlId(sdlWindowId))
        return under;
    // Reached when nothing captures the mouse and SDL's id matches no window. The result can still
    // be null, and callers then drop the event.
    return Window::Find(WindowActivation::Active());
}

// The client position of a mouse event in the target window, and the cursor
// position it stands for on the screen.
POINT ClientPoint(const Window& target, unsigned sdlWindowId, int x, int y)
{
    const POINT origin = target.ClientOrigin();
    // SDL gives coordinates relative to the window named in the event. If that is the target, they
    // are client coordinates already: with the origin at (100, 50), the point (10, 20) puts the
    // cursor at (110, 70). Id 0 names no window and is treated the same way.
    if (SDL_GetWindowID(target.Sdl()) == sdlWindowId || sdlWindowId == 0) {
        InputState::SetCursorPos(POINT{origin.x + x, origin.y + y});
        return POINT{x, y};
    }
    // With capture the event may belong to another window, whose x and y mean nothing in the
    // target, so the screen cursor is converted instead. The result can be negative or lie outside
    // the client area.
    const POINT cursor = InputState::CursorPos();
    return POINT{cursor.x - origin.x, cursor.y - origin.y};
}

// Packs x into the low word and y into the high word as signed 16-bit values, so points left of or
// above the window survive: (-5, 10) becomes 0x000AFFFB.
LPARAM PointParam(POINT pt)
{
    return MAKELONG(static_cast<SHORT>(pt.x), static_cast<SHORT>(pt.y));
}

void SetCursorFor(Window& target, UINT mouseMessage)
{
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the capturing window keeps its
    // cursor. The message is sent rather than posted, and so is handled before the mouse message
    // is queued.
    if (!InputState::Capture())
        target.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(target.Handle()), MAKELONG(HTCLIENT, mouseMessage));
}

void TranslateKey(const SDL_KeyboardEvent& e)
{
    const int vk = VirtualKeyOf(e.keysym);
    if (!vk)
        return;
    const bool down = e.type == SDL_KEYDOWN;
    // Recorded before the target is looked up, so the key state stays right even when no window
    // takes the event. The returned earlier state feeds bit 30 below.
    const bool wasDown = InputState::SetKey(SidedVirtualKeyOf(e.keysym, vk), down);
    const std::shared_ptr<Window> target = KeyboardTarget(e.windowID);
    if (!target)
        return;
    const bool alt = InputState::IsDown(VK_MENU);
    const bool ctrl = InputState::IsDown(VK_CONTROL);
    const int scan = ScanCodeOf(e.keysym.scancode);
    // A key going up was down before, so bit 30 is set on each release; on a press it marks
    // auto-repeat.
    const bool previous = !down || wasDown || e.repeat;
    // Bits 0-15 hold a repeat count of 1, bits 16-23 the scan code, bit 24 the extended flag, bit
    // 29 Alt, bit 30 the previous state and bit 31 a release. A scan value of 0x14B gives 0x4B in
    // bits 16-23 and sets bit 24.
    const DWORD lParam = 1u | (static_cast<DWORD>(scan & 0xFF) << 16) | ((scan & 0x100) ? (1u << 24) : 0) |
                         (alt ? (1u << 29) : 0) | (previous ? (1u << 30) : 0) | (down ? 0 : (1u << 31));
    // VK_MENU is tested by itself because Alt may already read as up when its own release arrives.
    // Alt+F is a system key, Ctrl+Alt+F is not, and F10 is one whatever the modifiers.
    const bool system = vk == VK_F10 || ((alt || vk == VK_MENU) && !ctrl);
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MessageQueue::Post(target->Handle(), message, static_cast<WPARAM>(vk), static_cast<LPARAM>(lParam));
}

void TranslateText(const SDL_TextInputEvent& e)
{
    const std::shared_ptr<Window> target = KeyboardTarget(e.windowID);
    if (!target)
        return;
    // Ctrl with Alt, which is how AltGr appears on Windows, types ordinary characters, so it must
    // not yield WM_SYSCHAR.
    const bool system = InputState::IsDown(VK_MENU) && !InputState::IsDown(VK_CONTROL);
    // Control characters come from TranslateMessage, as on Windows.
    for (const wchar_t ch : Utf8ToWide(e.text))
        if (ch >= 0x20 && ch != 0x7F)
            MessageQueue::Post(target->Handle(), system ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void TranslateMotion(const SDL_MouseMotionEvent& e)
{
    // SDL also makes mouse events out of touches; those are dropped here.
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    const std::shared_ptr<Window> target = MouseTarget(e.windowID);
    if (!target)
        return;
    const POINT pt = ClientPoint(*target, e.windowID, e.x, e.y);
    SetCursorFor(*target, WM_MOUSEMOVE);
    MessageQueue::Post(target->Handle(), WM_MOUSEMOVE, InputState::MouseKeyFlags(), PointParam(pt));
}

void TranslateButton(const SDL_MouseButtonEvent& e)
{
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    const int vk = VirtualKeyOfButton(e.button);
    if (!vk)
        return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // Must come before MouseKeyFlags below: a press then includes its own button in the flags and
    // a release no longer does.
    InputState::SetKey(vk, down);
    const std::shared_ptr<Window> target = MouseTarget(e.windowID);
    if (!target)
        return;
    // Needed before the double-click test as well, since it can update the cursor position read
    // there.
    const POINT pt = ClientPoint(*target, e.windowID, e.x, e.y);
    UINT base = WM_LBUTTONDOWN;
    WORD xButton = 0;
    switch (vk) {
    case VK_RBUTTON: base = WM_RBUTTONDOWN; break;
    case VK_MBUTTON: base = WM_MBUTTONDOWN; break;
    case VK_XBUTTON1: base = WM_XBUTTONDOWN; xButton = 1; break;
    case VK_XBUTTON2: base = WM_XBUTTONDOWN; xButton = 2; break;
    default: break;
    }
    // Button messages are numbered down, up, double click: WM_LBUTTONDOWN is 0x0201, its release
    // 0x0202 and its double click 0x0203. The right, middle and X buttons follow the same pattern.
    UINT message = down ? base : base + 1;
    if (down) {
        const DWORD now = GetTickCount();
        const POINT screen = InputState::CursorPos();
        const LAST_CLICK& last = g_LastClick;
        // The same button must go down again in the same window, in time and near the first point,
        // and the window class must ask for double clicks. The unsigned time difference stays
        // right when GetTickCount wraps. The width and height are halved because they span both
        // sides of the first click: a width of 4 allows 2 pixels either way.
        const bool doubleClick = (target->Class().style & CS_DBLCLKS) && last.valid && last.hWnd == target->Handle() &&
                                 last.button == vk && now - last.time <= WindowSystem::DoubleClickTime &&
                                 std::abs(screen.x - last.pt.x) <= WindowSystem::DoubleClickWidth / 2 &&
                                 std::abs(screen.y - last.pt.y) <= WindowSystem::DoubleClickHeight / 2;
        if (doubleClick) {
            message = base + 2;
            // A third quick press thus starts a new sequence instead of making another double
            // click.
            g_LastClick.valid = false;
        } else {
            g_LastClick = LAST_CLICK{true, target->Handle(), vk, now, screen};
        }
        SetCursorFor(*target, message);
    }
    // The high word tells the two X buttons apart, as they share one message; it is 0 for the
    // others.
    const WPARAM flags = InputState::MouseKeyFlags() | (static_cast<WPARAM>(xButton) << 16);
    MessageQueue::Post(target->Handle(), message, flags, PointParam(pt));
}

void TranslateWheel(const SDL_MouseWheelEvent& e)
{
    if (e.which == SDL_TOUCH_MOUSEID)
        return;
    std::shared_ptr<Window> target = KeyboardTarget(e.windowID);
    if (!target)
        target = MouseTarget(e.windowID);
    if (!target)
        return;
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // Wheel messages carry screen coordinates, unlike the other mouse messages, which carry client
    // ones.
    const LPARAM at = PointParam(InputState::CursorPos());
    const WPARAM flags = InputState::MouseKeyFlags();
    // One notch is WHEEL_DELTA (120), and precise devices send fractions: 0.5 gives 60. A movement
    // that rounds to 0 posts nothing.
    const long vertical = std::lround(e.preciseY * flip * WHEEL_DELTA);
    if (vertical)
        MessageQueue::Post(target->Handle(), WM_MOUSEWHEEL, MAKELONG(flags, static_cast<SHORT>(vertical)), at);
    const long horizontal = std::lround(e.preciseX * flip * WHEEL_DELTA);
    if (horizontal)
        MessageQueue::Post(target->Handle(), WM_MOUSEHWHEEL, MAKELONG(flags, static_cast<SHORT>(horizontal)), at);
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    const std::shared_ptr<Window> window = Window::FindBySdlId(e.windowID);
    if (!window)
        return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // Goes the way of the system menu's Close, so the window procedure can refuse or ask
        // first.
        window->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        window->Invalidate(true);
        break;
    case SDL_WINDOWEVENT_MOVED:
        window->ReportMove();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->ReportSize();
        window->Invalidate(true);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The state is changed before the size is reported, so the report is made with the new
        // state in place.
        window->ChangeState(ShowState::Minimized, true);
        window->ReportSize();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        window->ChangeState(ShowState::Maximized, true);
        window->ReportSize();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->ChangeState(ShowState::Normal, true);
        window->ReportSize();
        window->Invalidate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A hidden window does not become the active one, even if SDL gives it focus.
        if (window->Visible())
            WindowActivation::Activate(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        WindowActivation::Deactivate(window);
        break;
    default:
        break;
    }
}

} // namespace

bool MessageTranslator::TranslateNext()
{
    if (!WindowSystem::IsStarted())
        return false;
    SDL_Event event;
    // SDL_PeepEvents does not pump, so new events show up only after SDL_PumpEvents has run
    // elsewhere. An error (-1) counts as an empty queue.
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
        return false;
    Translate(event);
    // True means an event was consumed, not that a message was posted; many events yield none.
    return true;
}

void MessageTranslator::Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_QUIT:
        // A termination signal: every window is asked to close.
        for (const std::shared_ptr<Window>& window : Window::All())
            window->Send(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace win32

/*
 * Turns window messages into framework events: minimise, restore, activation, resizing, painting,
 * timers and input. WindowProc wraps HandleMessage and turns exceptions into an error report
 * instead of letting them out into the system's caller. g_Minimized and g_Activated keep a
 * repeated minimise, restore or activation from being announced twice. Mouse positions pass
 * through ToSpace into 2D units before OfferInput hands them on. In relative mouse mode, while
 * active, moves are measured from the window centre, to which the cursor is put back, and buttons
 * and the wheel report the saved position.
 */
#include "game/frame/Framework.hpp"

#include <windowsx.h>

#include "Common/Formatter.hpp"
#include "Common/Strings.hpp"
#include "game/app/ErrorReport.hpp"
#include "game/frame/CaughtError.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameObjects.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

// A window the device loss has already minimised is not told again, so that
// the one restore that follows pairs with the one minimise.
void Minimize()
{
    if (g_Minimized)
        return;
    g_Minimized = true;
    BroadcastReverse(&IFrameObject::OnMinimize);
}

void Restore()
{
    if (!g_Minimized)
        return;
    // The flag falls only after the broadcast, so the window still counts as minimised while the
    // objects are being restored.
    Broadcast(&IFrameObject::OnRestore, L"Error in OnRestore");
    g_Minimized = false;
}

void Activate()
{
    if (g_Activated)
        return;
    // While paused, the objects hear nothing of the activation; only the count and the flag are
    // kept up to date.
    if (g_PauseCount == 0) {
        if (g_RelativeMouse) {
            // The position has to be saved before centring overwrites it. The count is raised
            // further down, so it is still 0 here, which lets SaveCursorPos pass its own check.
            if (g_ActiveCount <= 0)
                SaveCursorPos();
            CenterCursor();
        }
        Broadcast(&IFrameObject::OnActivate, L"Error in OnActivate");
    }
    ++g_ActiveCount;
    g_Activated = true;
}

void Deactivate()
{
    g_Activated = false;
    // The objects are told before the count drops, so during OnDeactivate this activation is still
    // counted.
    if (g_PauseCount == 0)
        BroadcastReverse(&IFrameObject::OnDeactivate);
    --g_ActiveCount;
}

// A windowed back buffer follows the client area.
void HandleNewClientSize()
{
    try {
        if (g_CurrentDisplaySettings.FullScreen || g_Wnd == nullptr)
            return;
        RECT client{};
        GetClientRect(g_Wnd, &client);
        const UINT width = static_cast<UINT>(client.right - client.left);
        const UINT height = static_cast<UINT>(client.bottom - client.top);
        // An empty client area, as in a minimised window, keeps the old size. An unchanged size
        // spares the reset, for example when the window was only moved.
        if (width == 0 || height == 0 ||
            (width == g_CurrentDisplaySettings.BackBufferWidth && height == g_CurrentDisplaySettings.BackBufferHeight))
            return;
        g_CurrentDisplaySettings.BackBufferWidth = width;
        g_CurrentDisplaySettings.BackBufferHeight = height;
        // A lost device cannot be reset yet; the reset after the loss takes the new size.
        if (Dev == nullptr || g_DeviceLost)
            return;
        // Direct3D 9 refuses to reset a device while default-pool resources are alive, so they are
        // given up first.
        BroadcastReverse(&IFrameObject::OnLostDevice);
        ReleaseDeviceObjects();
        ResetDevice();
        Invalidate();
    } catch (...) {
        ExitWithReport(CaughtError(__LINE__));
    }
}

common::VEC2 ToSpace(int x, int y)
{
    return common::VEC2{static_cast<float>(x) * g_2DInvScaleX, static_cast<float>(y) * g_2DInvScaleY};
}

bool RelativeAndActive()
{
    return g_RelativeMouse && g_ActiveCount > 0;
}

void MoveCursorToClient(POINT pos)
{
    ClientToScreen(g_Wnd, &pos);
    SetCursorPos(pos.x, pos.y);
}

void OnMouseMove(LPARAM lParam)
{
    // Putting the cursor back at the centre causes a move message of its own. Unless it is
    // swallowed here, it would be offered as another move, one of zero.
    if (g_SkipMouseMove) {
        g_SkipMouseMove = false;
        return;
    }
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    // In relative mode without activation this stays zero, and the input objects are still offered
    // the move.
    common::VEC2 pos{0.0f, 0.0f};
    if (!g_RelativeMouse) {
        pos = ToSpace(x, y);
    } else if (g_ActiveCount > 0) {
        // With the centre at 400, the cursor at 410 and an inverse scale of 0.5, the move is 5
        // units.
        pos = ToSpace(x - g_CursorCenter.x, y - g_CursorCenter.y);
        // Putting back a cursor that is at the centre moves nothing, and no
        // move would come to be skipped.
        if (x != g_CursorCenter.x || y != g_CursorCenter.y) {
            g_SkipMouseMove = true;
            MoveCursorToClient(g_CursorCenter);
        }
    }
    OfferInput([&](IInputObject& object) { return object.OnMouseMove(pos); });
}

void OnMouseButton(LPARAM lParam, MouseButton button, MouseAction action)
{
    // In active relative mode the real cursor is held at the centre, so the message's coordinates
    // say nothing useful.
    const common::VEC2 pos = RelativeAndActive() ? ToSpace(g_SavedCursorPos.x, g_SavedCursorPos.y)
                                                 : ToSpace(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    OfferInput([&](IInputObject& object) { return object.OnMouseButton(pos, button, action); });
}

// The button of a press, release or double-click message.
MouseButton ButtonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

void OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    // One notch is a delta of 120: at 3 lines per notch, a delta of -240 gives -6 lines. Finer
    // wheels give fractions.
    const float lines = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / static_cast<float>(WHEEL_DELTA) *
                        static_cast<float>(g_WheelScrollLines);
    POINT client = g_SavedCursorPos;
    if (!RelativeAndActive()) {
        // Unlike the other mouse messages, the wheel message carries screen coordinates; the saved
        // position is already in client ones.
        client = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(g_Wnd, &client);
    }
    const common::VEC2 pos = ToSpace(client.x, client.y);
    OfferInput([&](IInputObject& object) { return object.OnMouseWheel(pos, lines); });
}

bool IsSwallowedSysCommand(WPARAM command)
{
    // Windows uses the low four bits itself, so they are masked off: 0xF012 counts as SC_MOVE,
    // 0xF010.
    switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
    case SC_SIZE:
    case SC_MOVE:
    case SC_KEYMENU:
    case SC_MONITORPOWER: return true;
    default: return false;
    }
}

LRESULT HandleMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A case that breaks still gets the default handling at the end; a case that returns replaces
    // it.
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_SIZE:
        // Dragging the border also sends SIZE_RESTORED. Neither flag is set then, and the new size
        // waits for WM_EXITSIZEMOVE.
        if (wParam == SIZE_RESTORED) {
            if (g_Maximized) {
                g_Maximized = false;
                HandleNewClientSize();
            } else if (g_Minimized) {
                HandleNewClientSize();
                Restore();
            }
        } else if (wParam == SIZE_MINIMIZED) {
            Minimize();
            // Cleared so that a later SIZE_RESTORED takes the minimised branch and reaches
            // Restore.
            g_Maximized = false;
        } else if (wParam == SIZE_MAXIMIZED) {
            // A window can go from minimised straight to maximised, so the restore is announced
            // here too; otherwise the call does nothing.
            Restore();
            HandleNewClientSize();
            g_Maximized = true;
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            Deactivate();
        else
            Activate();
        break;
    case WM_PAINT:
        // The default handling that follows marks the window as painted; without it Windows would
        // keep sending WM_PAINT.
        if (!g_ActiveRendering)
            ProcessFrame();
        break;
    case WM_CLOSE:
        // Returning 0 keeps the default handling from destroying the window here; the quit message
        // ends the message loop instead.
        ShutDown();
        PostQuitMessage(0);
        return 0;
    case WM_SETCURSOR:
        if (g_D3dCursor) {
            SetCursor(nullptr);
            if (Dev != nullptr)
                Dev->ShowCursor(TRUE);
            // TRUE stops Windows from setting the window class's cursor over the device's own.
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO:
        return 0;
    case WM_NCHITTEST:
        if (g_CurrentDisplaySettings.FullScreen)
            return HTCLIENT;
        break;
    case WM_KEYDOWN:
        OfferInput([&](IInputObject& object) { return object.OnKeyDown(static_cast<std::uint32_t>(wParam)); });
        break;
    case WM_KEYUP:
        OfferInput([&](IInputObject& object) { return object.OnKeyUp(static_cast<std::uint32_t>(wParam)); });
        break;
    case WM_CHAR:
        OfferInput([&](IInputObject& object) { return object.OnChar(static_cast<wchar_t>(wParam)); });
        break;
    case WM_SYSCOMMAND:
        if (g_CurrentDisplaySettings.FullScreen && IsSwallowedSysCommand(wParam))
            return TRUE;
        break;
    case WM_TIMER:
        BroadcastTimer(static_cast<std::uint32_t>(wParam));
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Capture keeps mouse messages coming when the cursor is dragged out of the window, so the
        // release still arrives.
        SetCapture(hWnd);
        OnMouseButton(lParam, ButtonOf(message), MouseAction::Press);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        OnMouseButton(lParam, ButtonOf(message), MouseAction::Release);
        ReleaseCapture();
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        OnMouseButton(lParam, ButtonOf(message), MouseAction::DoubleClick);
        break;
    case WM_MOUSEWHEEL:
        OnMouseWheel(wParam, lParam);
        break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // Windows runs its own message loop during menus and window dragging. Each pause here
        // needs the resume of the matching exit message.
        PauseFramework();
        return 0;
    case WM_EXITMENULOOP:
        ResumeFramework();
        return 0;
    case WM_EXITSIZEMOVE:
        HandleNewClientSize();
        ResumeFramework();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMQUERYSUSPEND)
            return BROADCAST_QUERY_DENY;
        break;
    default:
        break;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

} // namespace

void CenterCursor()
{
    RECT window{};
    GetWindowRect(g_Wnd, &window);
    POINT center{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
    SetCursorPos(center.x, center.y);
    // SetCursorPos needs screen coordinates, but the centre is kept in client ones to be compared
    // with WM_MOUSEMOVE.
    ScreenToClient(g_Wnd, &center);
    g_CursorCenter = center;
}

void SaveCursorPos()
{
    // The cursor is at the centre in this state, and saving that would lose the position to return
    // to.
    if (RelativeAndActive())
        return;
    POINT pos{};
    GetCursorPos(&pos);
    ScreenToClient(g_Wnd, &pos);
    g_SavedCursorPos = pos;
}

void RestoreCursorPos()
{
    // Relative mode has to be switched off before this call, or nothing is moved.
    if (g_ActiveCount > 0 && !g_RelativeMouse)
        MoveCursorToClient(g_SavedCursorPos);
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return HandleMessage(hWnd, message, wParam, lParam);
    } catch (...) {
        common::Error error = CaughtError(__LINE__);
        if (g_Wnd != nullptr)
            Exit();
        error.AddLine((common::Formatter(L"Error while processing Win32API message (uMsg=0x#, wParam=0x#, lParam=0x#)") %
                       common::UIntToText(message, 16) % common::UIntToText(static_cast<std::uint32_t>(wParam), 16) %
                       common::UIntToText(static_cast<std::uint32_t>(lParam), 16))
                          .str(),
                      SOURCE, __LINE__);
        WriteErrorReport(error, g_Wnd);
        return 0;
    }
}

} // namespace frame

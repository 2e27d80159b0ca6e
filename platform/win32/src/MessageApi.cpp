// The message calls: peeking and waiting, translation, dispatch, the default
// window procedure, posting and sending, quit, and timers.
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <SDL.h>

#include "InputState.hpp"
#include "MessageQueue.hpp"
#include "MessageTranslator.hpp"
#include "TestDriver.hpp"
#include "Window.hpp"
#include "WindowSystem.hpp"

using win32::MESSAGE_FILTER;
using win32::MessageQueue;
using win32::Window;

namespace {

// GetMessageW waits in slices this long, so messages posted from another
// thread and due timers are noticed.
constexpr Uint32 WaitSliceMs = 10;

// Paint messages are made on demand from the window's state and are not queued. There is no remove
// option for that reason: the same window is offered again for as long as NeedsPaint holds.
std::optional<MSG> TakePaint(const MESSAGE_FILTER& filter)
{
    for (const std::shared_ptr<Window>& window : Window::All())
        if (window->NeedsPaint() && filter.Matches(window->Handle(), WM_PAINT))
            return MessageQueue::Make(window->Handle(), WM_PAINT, 0, 0);
    return std::nullopt;
}

// The one search behind peeking, getting and waiting. Its order sets the priority: queued messages
// and translated input, then quit, then paint, then timers.
std::optional<MSG> Take(const MESSAGE_FILTER& filter, bool remove)
{
    if (win32::WindowSystem::IsStarted())
        SDL_PumpEvents();
    // SDL events are translated one at a time, and only when the queue has no match. Messages
    // already posted therefore come before newer input, and the loop stops as soon as a translated
    // event yields a match.
    for (;;) {
        if (std::optional<MSG> msg = MessageQueue::TakeQueued(filter, remove))
            return msg;
        if (!win32::MessageTranslator::TranslateNext())
            break;
    }
    // Reached only when no queued message matches and no event is left to translate, so messages
    // posted before PostQuitMessage are still delivered first.
    if (std::optional<MSG> msg = MessageQueue::TakeQuit(filter, remove))
        return msg;
    if (std::optional<MSG> msg = TakePaint(filter))
        return msg;
    return MessageQueue::TakeTimer(filter, remove);
}

void Wait()
{
    Uint32 slice = WaitSliceMs;
    // A timer due in 3 ms shortens the wait to 3 ms, an overdue one makes it 0, and a distant one
    // leaves it at the 10 ms limit.
    if (const std::optional<ULONGLONG> next = MessageQueue::TimeToNextTimer())
        slice = static_cast<Uint32>(std::min<ULONGLONG>(*next, WaitSliceMs));
    // Passing no event structure leaves the event in SDL's queue, where the next Take can
    // translate it.
    if (win32::WindowSystem::IsStarted())
        SDL_WaitEventTimeout(nullptr, static_cast<int>(slice));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
}

} // namespace

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    const MESSAGE_FILTER filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    std::optional<MSG> msg = Take(filter, remove);
    // A loop that takes every message and finds none is about to run a frame.
    const bool frameIdle = remove && !hWnd && wMsgFilterMin == 0 && wMsgFilterMax == 0;
    // TakeFrameStop is asked only when nothing was found by an unfiltered, removing call. Each
    // true answer leads to another search, and the first false one lets the call report an empty
    // queue.
    while (!msg && frameIdle && win32::TestDriver::TakeFrameStop())
        msg = Take(filter, remove);
    if (!msg)
        return FALSE;
    *lpMsg = *msg;
    // A message that was only looked at does not change what GetMessageTime returns.
    if (wRemoveMsg & PM_REMOVE)
        MessageQueue::SetLastMessageTime(msg->time);
    return TRUE;
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    const MESSAGE_FILTER filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        if (const std::optional<MSG> msg = Take(filter, true)) {
            *lpMsg = *msg;
            MessageQueue::SetLastMessageTime(msg->time);
            // WM_QUIT is copied out like other messages, with the exit code in wParam; the FALSE
            // result is what ends the usual message loop.
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        Wait();
    }
}

BOOL WaitMessage()
{
    // Searches with no filter and without removing, so the message that ends the wait is still
    // there for the next PeekMessageW or GetMessageW.
    while (!Take(MESSAGE_FILTER{}, false))
        Wait();
    return TRUE;
}

DWORD GetMessageTime()
{
    return MessageQueue::LastMessageTime();
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return FALSE;
    if (lpMsg->message == WM_SYSKEYDOWN || lpMsg->message == WM_KEYUP || lpMsg->message == WM_SYSKEYUP)
        return TRUE;
    if (lpMsg->message != WM_KEYDOWN)
        return FALSE;
    // Printable characters come from SDL's text input; the keys below have
    // none there, so they are made here as Windows makes them.
    WPARAM ch = 0;
    const WPARAM vk = lpMsg->wParam;
    switch (vk) {
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = 0x09; break;
    case VK_RETURN: ch = 0x0D; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
        // Ctrl with a letter gives the control character at that letter's place in the alphabet:
        // Ctrl+C is 'C' - 'A' + 1 = 3. Alt must be up because Windows reports AltGr as Ctrl+Alt,
        // and that combination types ordinary text.
        if (vk >= 'A' && vk <= 'Z' && win32::InputState::IsDown(VK_CONTROL) && !win32::InputState::IsDown(VK_MENU))
            ch = vk - 'A' + 1;
        break;
    }
    if (ch) {
        MSG charMsg = *lpMsg;
        charMsg.message = WM_CHAR;
        charMsg.wParam = ch;
        // Goes to the front so that the character directly follows its key press. At the back,
        // messages already waiting, such as the next key, would overtake it.
        MessageQueue::PostFront(charMsg);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    // A timer with a callback carries its address in lParam and bypasses the window procedure.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        const TIMERPROC proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        // The timer may have been killed or given another callback since the message was taken, so
        // the address is called only if a current timer still matches window, identifier and
        // callback.
        if (MessageQueue::IsTimerProc(lpMsg->hwnd, lpMsg->wParam, proc))
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    const std::shared_ptr<Window> window = Window::Find(lpMsg->hwnd);
    if (!window)
        return 0;
    return window->Send(lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<Window> window = Window::Get(hWnd);
    return window ? window->Send(Msg, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and posts a thread message, which DispatchMessageW later drops
    // because it finds no window for it.
    if (hWnd && !Window::Get(hWnd))
        return FALSE;
    MessageQueue::Post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    MessageQueue::PostQuit(nExitCode);
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd && !Window::Get(hWnd))
        return 0;
    return MessageQueue::SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    return MessageQueue::KillTimer(hWnd, uIDEvent);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const std::shared_ptr<Window> window = Window::Find(hWnd);
    if (!window)
        return 0;
    switch (Msg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: window->Send(WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down. Alt+F4 becomes SC_CLOSE, then WM_CLOSE, then
        // DestroyWindow; the first two are sent as messages, so a program can handle either itself
        // and stop the chain.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            window->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    // The pair runs without drawing anything, for programs that leave painting to the default.
    // TakePaint would offer WM_PAINT again if the window still needed it.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return window->Class().background ? 1 : 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && window->Class().cursor) {
            SetCursor(window->Class().cursor);
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->Title().size());
    default:
        return 0;
    }
}

/*
 * Holds the posted messages, the quit request and the timers, shared by all threads behind one
 * mutex. Posted messages are stored as complete records, while quit and timer messages are built
 * at the moment they are taken. The three take functions are separate so that the caller sets the
 * priority between them, and each can either consume its message or merely look at it.
 */
#include "MessageQueue.hpp"

#include <algorithm>

#include "InputState.hpp"

namespace win32 {

std::mutex MessageQueue::s_Lock;
std::deque<MSG> MessageQueue::s_Queue;
bool MessageQueue::s_Quit = false;
int MessageQueue::s_QuitCode = 0;
std::vector<MessageQueue::TIMER> MessageQueue::s_Timers;
// Starts at 1 because SetTimer returns 0 for failure.
UINT_PTR MessageQueue::s_NextTimerId = 1;
DWORD MessageQueue::s_LastTime = 0;

namespace {

// USER_TIMER_MINIMUM: shorter periods are raised to it, as on Windows.
constexpr UINT TimerMinimum = 10;
// The window value -1 in a filter asks for thread messages alone, meaning those whose window is
// null.
const HWND ThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

} // namespace

// The window and the range must both match. A null filter window accepts every target, 0 and 0
// mean no range, and otherwise both ends are included: 0x100 to 0x108 lets WM_CHAR, 0x102,
// through.
bool MESSAGE_FILTER::Matches(HWND target, UINT message) const
{
    if (hWnd == ThreadMessagesOnly) {
        if (target)
            return false;
    } else if (hWnd && target != hWnd) {
        return false;
    }
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// WM_QUIT is a thread message: a window filter keeps it out, a range never does.
bool MESSAGE_FILTER::MatchesQuit() const
{
    return !hWnd || hWnd == ThreadMessagesOnly;
}

MSG MessageQueue::Make(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = InputState::CursorPos();
    return msg;
}

void MessageQueue::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG msg = Make(hWnd, message, wParam, lParam);
    std::lock_guard lock(s_Lock);
    s_Queue.push_back(msg);
}

void MessageQueue::PostFront(const MSG& msg)
{
    std::lock_guard lock(s_Lock);
    s_Queue.push_front(msg);
}

void MessageQueue::PostQuit(int exitCode)
{
    std::lock_guard lock(s_Lock);
    // Quit is a flag, not a queue entry, so a second request before the first is taken only
    // replaces the exit code.
    s_Quit = true;
    s_QuitCode = exitCode;
}

// Drops what is still pending for a window, so that no later take returns a message or timer
// carrying its handle.
void MessageQueue::RemoveWindow(HWND hWnd)
{
    std::lock_guard lock(s_Lock);
    std::erase_if(s_Queue, [hWnd](const MSG& m) { return m.hwnd == hWnd; });
    std::erase_if(s_Timers, [hWnd](const TIMER& t) { return t.hWnd == hWnd; });
}

std::optional<MSG> MessageQueue::TakeQueued(const MESSAGE_FILTER& filter, bool remove)
{
    std::lock_guard lock(s_Lock);
    for (auto it = s_Queue.begin(); it != s_Queue.end(); ++it) {
        if (!filter.Matches(it->hwnd, it->message))
            continue;
        // Copied before the erase, which invalidates the iterator. Earlier messages that did not
        // match stay in place and keep their order.
        const MSG msg = *it;
        if (remove)
            s_Queue.erase(it);
        return msg;
    }
    return std::nullopt;
}

std::optional<MSG> MessageQueue::TakeQuit(const MESSAGE_FILTER& filter, bool remove)
{
    std::lock_guard lock(s_Lock);
    if (!s_Quit || !filter.MatchesQuit())
        return std::nullopt;
    if (remove)
        s_Quit = false;
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(s_QuitCode);
    msg.time = GetTickCount();
    return msg;
}

std::optional<MSG> MessageQueue::TakeTimer(const MESSAGE_FILTER& filter, bool remove)
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard lock(s_Lock);
    for (TIMER& t : s_Timers) {
        if (t.due > now || !filter.Matches(t.hWnd, WM_TIMER))
            continue;
        // The next due time counts from now, not from the old due time, so missed periods are not
        // made up. A 10 ms timer due at 100 but taken at 135 gives one message and is next due at
        // 145.
        if (remove)
            t.due = now + t.elapse;
        MSG msg{};
        msg.hwnd = t.hWnd;
        msg.message = WM_TIMER;
        msg.wParam = t.id;
        msg.lParam = reinterpret_cast<LPARAM>(t.proc);
        msg.time = static_cast<DWORD>(now);
        // This takes InputState's lock while the queue's own is held, so code holding InputState's
        // lock must not call into the queue, or two threads could block each other.
        msg.pt = InputState::CursorPos();
        return msg;
    }
    return std::nullopt;
}

UINT_PTR MessageQueue::SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    const UINT period = std::max(elapse, TimerMinimum);
    const ULONGLONG due = GetTickCount64() + period;
    std::lock_guard lock(s_Lock);
    // Setting an existing timer again restarts it with the new period and callback. With neither
    // window nor identifier there is nothing to match, so each such call adds a timer.
    for (TIMER& t : s_Timers)
        if (t.hWnd == hWnd && t.id == id && (hWnd || id)) {
            t.elapse = period;
            t.proc = proc;
            t.due = due;
            return hWnd ? (id ? id : 1) : id;
        }
    // Without a window the system picks the identifier.
    const UINT_PTR timerId = hWnd ? id : s_NextTimerId++;
    s_Timers.push_back(TIMER{hWnd, timerId, period, proc, due});
    // A window timer with identifier 0 is reported as 1, since 0 would read as failure. It is
    // stored as 0, and that is the value its messages carry and KillTimer must be given.
    return hWnd ? (id ? id : 1) : timerId;
}

BOOL MessageQueue::KillTimer(HWND hWnd, UINT_PTR id)
{
    {
        std::lock_guard lock(s_Lock);
        const auto it = std::find_if(s_Timers.begin(), s_Timers.end(),
                                     [&](const TIMER& t) { return t.hWnd == hWnd && t.id == id; });
        if (it != s_Timers.end()) {
            s_Timers.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Lets DispatchMessageW confirm a callback before calling it; window, identifier and callback must
// all belong to the same timer.
bool MessageQueue::IsTimerProc(HWND hWnd, UINT_PTR id, TIMERPROC proc)
{
    std::lock_guard lock(s_Lock);
    return std::any_of(s_Timers.begin(), s_Timers.end(),
                       [&](const TIMER& t) { return t.hWnd == hWnd && t.id == id && t.proc == proc; });
}

std::optional<ULONGLONG> MessageQueue::TimeToNextTimer()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard lock(s_Lock);
    std::optional<ULONGLONG> next;
    for (const TIMER& t : s_Timers) {
        // Overdue timers count as 0, because the unsigned subtraction would otherwise wrap to a
        // huge wait. At time 100, timers due at 120 and 105 give 5; with no timers the result is
        // empty.
        const ULONGLONG wait = t.due > now ? t.due - now : 0;
        if (!next || wait < *next)
            next = wait;
    }
    return next;
}

DWORD MessageQueue::LastMessageTime()
{
    std::lock_guard lock(s_Lock);
    return s_LastTime;
}

void MessageQueue::SetLastMessageTime(DWORD time)
{
    std::lock_guard lock(s_Lock);
    s_LastTime = time;
}

} // namespace win32

// The thread's message queue: posted and input messages in arrival order, the
// quit flag, and the timers. WM_QUIT comes when nothing else is queued, then
// WM_PAINT, then WM_TIMER, as on Windows.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include <windows.h>

namespace win32 {

struct MESSAGE_FILTER {
    HWND hWnd = nullptr;
    UINT first = 0;
    UINT last = 0;

    bool Matches(HWND target, UINT message) const;
    bool MatchesQuit() const;
};

class MessageQueue {
public:
    static void Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Queues a message to be taken next (the characters TranslateMessage makes).
    static void PostFront(const MSG& msg);
    static void PostQuit(int exitCode);
    static void RemoveWindow(HWND hWnd);

    // The first queued message that the filter lets through, taken out when remove.
    static std::optional<MSG> TakeQueued(const MESSAGE_FILTER& filter, bool remove);
    static std::optional<MSG> TakeQuit(const MESSAGE_FILTER& filter, bool remove);
    // A due timer's WM_TIMER; taking it (remove) starts the timer's next period.
    static std::optional<MSG> TakeTimer(const MESSAGE_FILTER& filter, bool remove);

    static UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    static BOOL KillTimer(HWND hWnd, UINT_PTR id);
    // Whether a WM_TIMER's lParam is the procedure of that timer, so that a
    // posted WM_TIMER with any lParam never gets called as code.
    static bool IsTimerProc(HWND hWnd, UINT_PTR id, TIMERPROC proc);
    // Milliseconds until the next timer is due (0 when one is due, none without timers).
    static std::optional<ULONGLONG> TimeToNextTimer();

    static MSG Make(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    static DWORD LastMessageTime();
    static void SetLastMessageTime(DWORD time);

private:
    struct TIMER {
        HWND hWnd;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        ULONGLONG due;
    };

    static std::mutex s_Lock;
    static std::deque<MSG> s_Queue;
    static bool s_Quit;
    static int s_QuitCode;
    static std::vector<TIMER> s_Timers;
    static UINT_PTR s_NextTimerId;
    static DWORD s_LastTime;
};

} // namespace win32

#include <chrono>
#include <thread>

#include <sched.h>
#include <unistd.h>

#include "HandleTable.hpp"

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

BOOL SwitchToThread()
{
    sched_yield();
    return TRUE;
}

HANDLE GetCurrentThread()
{
    return win32::CurrentThreadPseudoHandle;
}

DWORD GetCurrentThreadId()
{
    thread_local const DWORD id = static_cast<DWORD>(gettid());
    return id;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

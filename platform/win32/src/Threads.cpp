/*
 * Implements the thread calls of the Windows API on top of Linux threads. CreateThread checks its
 * arguments, has ThreadObject start the thread and puts the object into the handle table;
 * TerminateThread and GetExitCodeThread look it up there again. The sleep and id functions map
 * straight to system calls.
 */
#include <chrono>
#include <thread>

#include <sched.h>
#include <unistd.h>

#include "HandleTable.hpp"
#include "ThreadObject.hpp"

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        // pause returns after each handled signal, so it is called again to keep the sleep
        // endless.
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
    // Asked from the kernel once per thread and then kept. It is never 0, which
    // ThreadObject::Start relies on when it waits for the id.
    thread_local const DWORD id = static_cast<DWORD>(gettid());
    return id;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (lpStartAddress == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The thread would run at once, so a request to start it suspended is refused instead of being
    // ignored.
    if ((dwCreationFlags & CREATE_SUSPENDED) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto thread = win32::ThreadObject::Start(lpStartAddress, lpParameter, dwStackSize);
    if (!thread)
        return nullptr;
    // Read before the object is moved into the handle table, since thread is empty afterwards.
    if (lpThreadId != nullptr)
        *lpThreadId = thread->Id();
    return win32::HandleTable::Add(std::move(thread));
}

BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode)
{
    const auto thread = win32::HandleTable::Get<win32::ThreadObject>(hThread);
    return thread ? thread->Terminate(dwExitCode) : FALSE;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    const auto thread = win32::HandleTable::Get<win32::ThreadObject>(hThread);
    if (!thread)
        return FALSE;
    *lpExitCode = thread->ExitCode();
    return TRUE;
}

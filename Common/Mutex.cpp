/*
 * Wraps one of two Windows locks, chosen at construction. The other methods tell the kind by
 * whether the mutex handle is null, and each Lock needs its own Unlock on the same thread.
 */
#include "Common/Mutex.hpp"

#include <windows.h>

#include "Common/Error.hpp"

namespace common {

namespace {
const wchar_t kSourceName[] = L"Mutex";
}

struct Mutex::State {
    CRITICAL_SECTION criticalSection{};
    // Null for the critical-section kind.
    HANDLE mutex = nullptr;
};

Mutex::Mutex(unsigned flags) : m_State(std::make_unique<State>())
{
    if ((flags & FLAG_WIN32_MUTEX) != 0) {
        m_State->mutex = CreateMutexW(nullptr, FALSE, nullptr);
        // A null handle left here would make the later calls use a critical section that was never
        // initialised.
        if (m_State->mutex == nullptr)
            throw Win32Error(L"Cannot create mutex.", kSourceName, __LINE__);
    } else {
        InitializeCriticalSection(&m_State->criticalSection);
    }
}

Mutex::~Mutex()
{
    if (m_State->mutex != nullptr)
        CloseHandle(m_State->mutex);
    else
        DeleteCriticalSection(&m_State->criticalSection);
}

void Mutex::Lock()
{
    if (m_State->mutex != nullptr)
        WaitForSingleObject(m_State->mutex, INFINITE);
    else
        EnterCriticalSection(&m_State->criticalSection);
}

void Mutex::Unlock()
{
    if (m_State->mutex != nullptr)
        ReleaseMutex(m_State->mutex);
    else
        LeaveCriticalSection(&m_State->criticalSection);
}

} // namespace common

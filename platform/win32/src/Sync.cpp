/*
 * Provides critical sections and the calls that create, signal and wait for kernel objects. A
 * critical section owns a heap-allocated recursive mutex, reached through its DebugInfo field, and
 * has to be initialized before use and deleted afterwards. Mutexes, semaphores and events are
 * SyncObjects behind handles: the functions look up the object and leave the state changes to it.
 */
#include <atomic>
#include <mutex>

#include "HandleTable.hpp"
#include "SyncObject.hpp"

namespace {

// DebugInfo must hold the mutex, so this is valid only between InitializeCriticalSection and
// DeleteCriticalSection.
std::recursive_mutex& LockOf(LPCRITICAL_SECTION section)
{
    return *static_cast<std::recursive_mutex*>(section->DebugInfo);
}

HANDLE ThreadIdAsHandle(DWORD id)
{
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(id));
}

// LeaveCriticalSection reads the owner without knowing that it holds the lock, while another
// thread may be writing it. Atomic access keeps that from being a data race.
std::atomic_ref<HANDLE> OwnerOf(LPCRITICAL_SECTION section)
{
    return std::atomic_ref<HANDLE>(section->OwningThread);
}

HANDLE AddObject(std::shared_ptr<win32::SyncObject> object)
{
    return win32::HandleTable::Add(std::move(object));
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    // Plain writes suffice here because no other thread may use the section yet.
    lpCriticalSection->DebugInfo = new std::recursive_mutex;
    lpCriticalSection->LockCount = -1;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThread = nullptr;
    lpCriticalSection->LockSemaphore = nullptr;
    lpCriticalSection->SpinCount = 0;
}

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    // No thread may hold the section or wait for it now, as destroying a locked
    // std::recursive_mutex is undefined behaviour.
    delete &LockOf(lpCriticalSection);
    lpCriticalSection->DebugInfo = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    LockOf(lpCriticalSection).lock();
    // The count is an ordinary field guarded by the mutex, so it may be touched only after lock()
    // returns. Entering twice on one thread gives 2.
    ++lpCriticalSection->RecursionCount;
    OwnerOf(lpCriticalSection).store(ThreadIdAsHandle(GetCurrentThreadId()));
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (!LockOf(lpCriticalSection).try_lock())
        return FALSE;
    ++lpCriticalSection->RecursionCount;
    OwnerOf(lpCriticalSection).store(ThreadIdAsHandle(GetCurrentThreadId()));
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    // Leaving a section the thread does not hold is a caller's fault; ignoring it
    // keeps the lock intact for its owner.
    if (OwnerOf(lpCriticalSection).load() != ThreadIdAsHandle(GetCurrentThreadId()))
        return;
    // The owner is cleared while the mutex is still held; done after unlock(), it could erase the
    // id of the next owner. After two enters, the first leave keeps the owner and the second
    // clears it.
    if (--lpCriticalSection->RecursionCount == 0)
        OwnerOf(lpCriticalSection).store(nullptr);
    // The recursive mutex counts as well, so it needs one unlock for each enter.
    LockOf(lpCriticalSection).unlock();
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR)
{
    return AddObject(win32::SyncObject::NewMutex(bInitialOwner != FALSE));
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    const auto object = win32::HandleTable::Get<win32::SyncObject>(hMutex);
    return object ? object->ReleaseMutex() : FALSE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCWSTR)
{
    // An initial count of 0 is allowed, and makes the first wait block until a release.
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AddObject(win32::SyncObject::NewSemaphore(lInitialCount, lMaximumCount));
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount)
{
    const auto object = win32::HandleTable::Get<win32::SyncObject>(hSemaphore);
    return object ? object->ReleaseSemaphore(lReleaseCount, lpPreviousCount) : FALSE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR)
{
    return AddObject(win32::SyncObject::NewEvent(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent)
{
    const auto object = win32::HandleTable::Get<win32::SyncObject>(hEvent);
    // Setting and resetting share one SyncObject method; the flag tells them apart.
    return object ? object->SetEvent(true) : FALSE;
}

BOOL ResetEvent(HANDLE hEvent)
{
    const auto object = win32::HandleTable::Get<win32::SyncObject>(hEvent);
    return object ? object->SetEvent(false) : FALSE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    // Looked up as a KernelObject, so the wait is not limited to SyncObjects: the virtual Wait
    // decides what being signalled means. The shared pointer keeps the object alive for the whole
    // wait.
    const std::shared_ptr<win32::KernelObject> object = win32::HandleTable::Find(hHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(dwMilliseconds);
}

/*
 * Implements three kinds of waitable object with one lock, one condition variable and a count
 * whose meaning depends on the kind. Wait sleeps until IsSignalledFor holds and then calls Take
 * under the same lock, so two threads cannot claim the same signal. The release and set methods
 * change the state under that lock and notify waiters after letting it go.
 */
#include "SyncObject.hpp"

#include <chrono>

namespace win32 {

std::shared_ptr<SyncObject> SyncObject::NewMutex(bool initiallyOwned)
{
    auto object = std::make_shared<SyncObject>(Kind::Mutex);
    // Take runs without the lock because no other thread can see the object yet.
    if (initiallyOwned)
        object->Take(GetCurrentThreadId());
    return object;
}

std::shared_ptr<SyncObject> SyncObject::NewSemaphore(LONG initialCount, LONG maximumCount)
{
    auto object = std::make_shared<SyncObject>(Kind::Semaphore);
    object->m_Count = initialCount;
    object->m_Maximum = maximumCount;
    return object;
}

std::shared_ptr<SyncObject> SyncObject::NewEvent(bool manualReset, bool initiallySet)
{
    auto object = std::make_shared<SyncObject>(Kind::Event);
    object->m_ManualReset = manualReset;
    object->m_Count = initiallySet ? 1 : 0;
    return object;
}

// Call with m_Lock held. A mutex counts as signalled for its owner too, which is what lets that
// thread wait again without blocking.
bool SyncObject::IsSignalledFor(DWORD thread) const
{
    if (m_Kind == Kind::Mutex)
        return m_Owner == 0 || m_Owner == thread;
    return m_Count > 0;
}

void SyncObject::Take(DWORD thread)
{
    switch (m_Kind) {
    case Kind::Mutex:
        m_Owner = thread;
        // The depth rises with each successful wait, so a mutex taken three times needs three
        // releases.
        ++m_Count;
        break;
    case Kind::Semaphore:
        --m_Count;
        break;
    case Kind::Event:
        if (!m_ManualReset)
            m_Count = 0;
        break;
    }
}

DWORD SyncObject::Wait(DWORD milliseconds)
{
    const DWORD self = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(m_Lock);
    // Tested again on each wake-up, so spurious wakes and signals taken by another thread just
    // continue the wait. A timeout of 0 tests once without sleeping.
    const auto signalled = [&] { return IsSignalledFor(self); };
    if (milliseconds == INFINITE)
        m_Changed.wait(lock, signalled);
    else if (!m_Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), signalled))
        return WAIT_TIMEOUT;
    Take(self);
    return WAIT_OBJECT_0;
}

BOOL SyncObject::ReleaseMutex()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Kind != Kind::Mutex || m_Owner != GetCurrentThreadId()) {
            SetLastError(m_Kind != Kind::Mutex ? ERROR_INVALID_HANDLE : ERROR_NOT_OWNER);
            return FALSE;
        }
        // Inner releases succeed but leave the mutex owned.
        if (--m_Count > 0)
            return TRUE;
        m_Owner = 0;
    }
    // One waiter is enough, since only one thread can own the mutex.
    m_Changed.notify_one();
    return TRUE;
}

BOOL SyncObject::ReleaseSemaphore(LONG releaseCount, LPLONG previousCount)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Kind != Kind::Semaphore) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (releaseCount <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Subtracting avoids the overflow that adding could cause. With a maximum of 5 and a count
        // of 3, releasing 2 works, while releasing 3 fails and changes nothing.
        if (releaseCount > m_Maximum - m_Count) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (previousCount != nullptr)
            *previousCount = m_Count;
        m_Count += releaseCount;
    }
    // Several units may have been released, so several waiters may go on; the rest find the count
    // at 0 and sleep again.
    m_Changed.notify_all();
    return TRUE;
}

BOOL SyncObject::SetEvent(bool set)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Kind != Kind::Event) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        m_Count = set ? 1 : 0;
    }
    // All waiters wake. A manual-reset event lets them through while it stays set; with an
    // auto-reset event the first Take clears it and the others wait on.
    if (set)
        m_Changed.notify_all();
    return TRUE;
}

} // namespace win32

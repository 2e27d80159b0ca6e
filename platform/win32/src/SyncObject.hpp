// Mutexes, semaphores and events: the waitable objects of the layer, with the
// rules of their Windows counterparts.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "KernelObject.hpp"

namespace win32 {

class SyncObject : public KernelObject {
public:
    enum class Kind { Mutex, Semaphore, Event };

    static std::shared_ptr<SyncObject> NewMutex(bool initiallyOwned);
    static std::shared_ptr<SyncObject> NewSemaphore(LONG initialCount, LONG maximumCount);
    static std::shared_ptr<SyncObject> NewEvent(bool manualReset, bool initiallySet);

    explicit SyncObject(Kind kind) : m_Kind(kind) {}

    Kind GetKind() const { return m_Kind; }
    // Blocks until the object is signalled for the calling thread and takes it:
    // a mutex becomes owned (recursively), a semaphore's count falls by one, an
    // auto-reset event is reset.
    DWORD Wait(DWORD milliseconds) override;
    BOOL ReleaseMutex();
    BOOL ReleaseSemaphore(LONG releaseCount, LPLONG previousCount);
    BOOL SetEvent(bool set);

private:
    bool IsSignalledFor(DWORD thread) const;
    void Take(DWORD thread);

    const Kind m_Kind;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    // Mutex: owning thread (0 for none) and recursion depth. Semaphore: count and
    // maximum. Event: m_Count 1 while set.
    DWORD m_Owner = 0;
    LONG m_Count = 0;
    LONG m_Maximum = 0;
    bool m_ManualReset = false;
};

} // namespace win32

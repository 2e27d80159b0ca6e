// Holds a common::Mutex for the lifetime of a scope, so an exception cannot
// leave it locked.
#pragma once

#include "Common/Mutex.hpp"

namespace common {

class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~MutexLock() { m_Mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_Mutex;
};

} // namespace common

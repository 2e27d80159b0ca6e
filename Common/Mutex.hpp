// The lock of the structures that the main thread and the debug console's
// reader thread share. Both kinds are recursive for the owning thread.
#pragma once

#include <memory>

namespace common {

class Mutex {
public:
    // Flag value 2 selects a Win32 mutex object; otherwise a critical section.
    static constexpr unsigned FLAG_WIN32_MUTEX = 2;

    explicit Mutex(unsigned flags);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace common

// A thread started by CreateThread. The host thread runs detached, so closing
// the handle never waits for it; the handle is signalled when it has ended.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include <pthread.h>

#include "KernelObject.hpp"

namespace win32 {

class ThreadObject : public KernelObject {
public:
    // Null, with the last error set, when the thread cannot be started.
    static std::shared_ptr<ThreadObject> Start(LPTHREAD_START_ROUTINE start, LPVOID parameter, SIZE_T stackSize);

    DWORD Id() const;
    DWORD Wait(DWORD milliseconds) override;
    BOOL Terminate(DWORD exitCode);
    DWORD ExitCode() const;

    // Shared by the handle and the running thread.
    struct STATE {
        std::mutex lock;
        std::condition_variable changed;
        LPTHREAD_START_ROUTINE start = nullptr;
        LPVOID parameter = nullptr;
        pthread_t thread{};
        DWORD id = 0;
        bool finished = false;
        bool terminated = false;
        DWORD exitCode = STILL_ACTIVE;
    };

    explicit ThreadObject(std::shared_ptr<STATE> state) : m_State(std::move(state)) {}

private:
    std::shared_ptr<STATE> m_State;
};

} // namespace win32

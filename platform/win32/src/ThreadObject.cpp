/*
 * Runs a Windows-style thread routine on a detached pthread and lets other threads wait for it,
 * end it and read its exit code. Start and Run share one STATE through shared pointers, so it
 * outlives whichever of the handle and the thread goes first. Start returns once the new thread
 * has published its id; the thread's end is recorded by the FINISH destructor, which wakes the
 * waiters. The lock in STATE guards the id, the end flags and the exit code.
 */
#include "ThreadObject.hpp"

#include <chrono>
#include <climits>
#include <cerrno>

#include "ErrorCodes.hpp"

namespace win32 {

namespace {

// Marks the thread ended when its function returns and also when it is
// cancelled, since cancelling unwinds the stack through this destructor.
struct FINISH {
    ThreadObject::STATE& state;
    DWORD result = 0;

    ~FINISH()
    {
        {
            std::lock_guard<std::mutex> guard(state.lock);
            state.finished = true;
            // After Terminate the code given there stands, even if the routine still managed to
            // return a value of its own.
            if (!state.terminated)
                state.exitCode = result;
        }
        state.changed.notify_all();
    }
};

void* Run(void* argument)
{
    // Takes over the heap copy made by Start and deletes it when this function is left.
    const std::unique_ptr<std::shared_ptr<ThreadObject::STATE>> holder(
        static_cast<std::shared_ptr<ThreadObject::STATE>*>(argument));
    const std::shared_ptr<ThreadObject::STATE> state = *holder;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->id = GetCurrentThreadId();
    }
    state->changed.notify_all();
    // Declared after state, so it is destroyed first and STATE is still alive while the destructor
    // locks and notifies.
    FINISH finish{*state};
    finish.result = state->start(state->parameter);
    return nullptr;
}

} // namespace

std::shared_ptr<ThreadObject> ThreadObject::Start(LPTHREAD_START_ROUTINE start, LPVOID parameter, SIZE_T stackSize)
{
    auto state = std::make_shared<STATE>();
    state->start = start;
    state->parameter = parameter;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // pthread_attr_setstacksize refuses sizes below this minimum, so smaller requests are raised
    // to it. A size of 0 keeps the default.
    const SIZE_T minimumStack = static_cast<SIZE_T>(PTHREAD_STACK_MIN);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize < minimumStack ? minimumStack : stackSize);
    auto* holder = new std::shared_ptr<STATE>(state);
    // Taken before the thread exists: Run cannot store its id until the wait below releases the
    // lock, and by then the pthread_t has been written.
    std::unique_lock<std::mutex> lock(state->lock);
    const int created = pthread_create(&state->thread, &attributes, Run, holder);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        // Run never started, so the copy is still owned here.
        delete holder;
        SetLastError(created == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(created));
        return nullptr;
    }
    // The id is the thread's own, known once it runs.
    state->changed.wait(lock, [&] { return state->id != 0; });
    return std::make_shared<ThreadObject>(std::move(state));
}

DWORD ThreadObject::Id() const
{
    std::lock_guard<std::mutex> guard(m_State->lock);
    return m_State->id;
}

// The condition is tested before sleeping, so a thread that has ended returns at once and a
// timeout of 0 is a plain query. The wake-up meant for the id does not end the wait, because
// finished is still false then.
DWORD ThreadObject::Wait(DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(m_State->lock);
    const auto finished = [&] { return m_State->finished; };
    if (milliseconds == INFINITE)
        m_State->changed.wait(lock, finished);
    else if (!m_State->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), finished))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

// Asks for the end and returns without waiting for it. By default a pthread acts on the request at
// its next cancellation point. A second call leaves the first exit code in place.
BOOL ThreadObject::Terminate(DWORD exitCode)
{
    // Under the lock the thread cannot get past its end, so its pthread_t is
    // still valid while it is cancelled.
    std::lock_guard<std::mutex> guard(m_State->lock);
    if (m_State->finished || m_State->terminated)
        return TRUE;
    m_State->terminated = true;
    m_State->exitCode = exitCode;
    pthread_cancel(m_State->thread);
    return TRUE;
}

DWORD ThreadObject::ExitCode() const
{
    std::lock_guard<std::mutex> guard(m_State->lock);
    // Terminate stores its code early, so until the thread has really ended the answer is
    // STILL_ACTIVE.
    return m_State->finished ? m_State->exitCode : STILL_ACTIVE;
}

} // namespace win32

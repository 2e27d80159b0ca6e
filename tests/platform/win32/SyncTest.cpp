/*
 * Checks critical sections, mutexes, semaphores and events, both within one thread and between
 * threads. Ownership belongs to a thread, so questions about who may enter are asked from a
 * short-lived second thread that is joined before its answer is read. Waits with a zero or short
 * timeout probe an object's state without hanging the test; INFINITE is used where another thread
 * is bound to signal or release.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Sync, CriticalSectionIsRecursiveForItsOwner)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    EXPECT_EQ(section.RecursionCount, 3);
    // Asked from a new thread because the owner would simply enter again. A successful entry is
    // undone at once, so the probe leaves the section as it found it.
    const auto otherCanEnter = [&] {
        BOOL entered = FALSE;
        std::thread([&] {
            entered = TryEnterCriticalSection(&section);
            if (entered)
                LeaveCriticalSection(&section);
        }).join();
        return entered;
    };
    EXPECT_FALSE(otherCanEnter());
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    // Two of the three entries are undone, and the one left still keeps others out.
    EXPECT_FALSE(otherCanEnter());
    LeaveCriticalSection(&section);
    EXPECT_TRUE(otherCanEnter());
    EXPECT_EQ(section.RecursionCount, 0);
    DeleteCriticalSection(&section);
}

TEST(Sync, MutexIsOwnedRecursivelyByOneThread)
{
    // TRUE makes this thread the owner from the start, so the wait below raises the count to 2 and
    // two releases are needed.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);

    DWORD waited = 0;
    BOOL released = TRUE;
    DWORD releaseError = 0;
    std::thread([&] {
        waited = WaitForSingleObject(mutex, 30);
        released = ReleaseMutex(mutex);
        // The last error is kept per thread, so it has to be read in the thread whose release
        // failed.
        releaseError = GetLastError();
    }).join();
    EXPECT_EQ(waited, WAIT_TIMEOUT);
    EXPECT_FALSE(released);
    EXPECT_EQ(releaseError, ERROR_NOT_OWNER);

    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] { waited = WaitForSingleObject(mutex, 0); }).join();
    // One release of two leaves the mutex owned.
    EXPECT_EQ(waited, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mutex));
    // The count is already zero, so this thread is no longer the owner.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Sync, MutexGuardsACounterAcrossThreads)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
                // Read and write are separate steps, so without the mutex two threads could see
                // the same value and lose an increment. With it, 4 * 2000 gives 8000.
                const int seen = counter;
                counter = seen + 1;
                ReleaseMutex(mutex);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8000);
    CloseHandle(mutex);
}

TEST(Sync, SemaphoreCountsBetweenZeroAndItsMaximum)
{
    // The initial count may not exceed the maximum, and a maximum of zero is refused as well.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 3, 2, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateSemaphoreW(nullptr, 0, 0, nullptr), nullptr);

    const HANDLE semaphore = CreateSemaphoreW(nullptr, 2, 2, nullptr);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 10), WAIT_TIMEOUT);
    LONG previous = -1;
    // Both units go back in one call; previous receives the count before it, which is 0 after the
    // two waits.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    // The count is at its maximum of 2, so another release fails and adds nothing.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_FALSE(ReleaseMutex(semaphore));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A release wakes a waiting thread.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    // The count is drained to zero so that the waiter has to block.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    DWORD waited = 0;
    std::thread waiter([&] { waited = WaitForSingleObject(semaphore, INFINITE); });
    // Gives the waiter time to block. If it starts late, the released unit is still there for it
    // to take, so the result does not depend on timing.
    Sleep(20);
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, nullptr));
    waiter.join();
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    CloseHandle(semaphore);
}

TEST(Sync, EventsResetAutomaticallyOrByHand)
{
    // An automatic event that starts set: the first successful wait resets it, so the second times
    // out.
    const HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);

    const HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (WaitForSingleObject(manual, INFINITE) == WAIT_OBJECT_0)
                ++woken;
        });
    Sleep(20);
    // One call frees the three waiters, and the event stays set until ResetEvent, so a thread that
    // arrives late passes too.
    EXPECT_TRUE(SetEvent(manual));
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    EXPECT_TRUE(CloseHandle(automatic));
    EXPECT_TRUE(CloseHandle(manual));
    // A closed handle makes the wait fail at once, which differs from a timeout.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(manual));
}

} // namespace

/*
 * Checks that a Mutex excludes other threads, lets its owner lock again, and is released by
 * MutexLock on scope exit, including by exception. Each test builds its own mutex from the flags
 * parameter, so both kinds must behave alike.
 */
#include "Common/Mutex.hpp"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Common/MutexLock.hpp"

using common::Mutex;
using common::MutexLock;

namespace {

// Critical section (flags 0, 1) and Win32 mutex (any flags with the value 2).
class MutexTest : public ::testing::TestWithParam<unsigned> {};

} // namespace

TEST_P(MutexTest, OwnerLocksRecursivelyAndOthersWait)
{
    Mutex mutex(GetParam());
    mutex.Lock();
    mutex.Lock();
    mutex.Unlock();

    // Atomic because this thread reads it while the other may be writing.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        mutex.Lock();
        entered = true;
        mutex.Unlock();
    });
    // Gives the other thread time to reach Lock; a late start cannot make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "the second lock of the owner was released by one unlock";
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(entered);
}

TEST_P(MutexTest, GuardsACounter)
{
    Mutex mutex(GetParam());
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                MutexLock lock(mutex);
                const long seen = counter;
                // Yielding between the read and the write invites a switch, so without the lock
                // updates would be lost and the total fall short of 20000.
                std::this_thread::yield();
                counter = seen + 1;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4 * 5000);
}

TEST_P(MutexTest, LockerUnlocksOnException)
{
    Mutex mutex(GetParam());
    try {
        MutexLock lock(mutex);
        throw 1;
    } catch (int) {
    }
    bool locked = false;
    // Needs a second thread, since the owner could lock again even if the exception had left the
    // mutex held. In that case join would hang.
    std::thread other([&] {
        MutexLock lock(mutex);
        locked = true;
    });
    other.join();
    EXPECT_TRUE(locked);
}

// Creating and destroying unlocked mutexes leaves nothing behind (the leak
// checker of the test run sees what is not released).
TEST_P(MutexTest, ManyCreatedAndDestroyed)
{
    for (int i = 0; i < 1000; ++i) {
        Mutex mutex(GetParam());
        // Only every other mutex is locked, so destruction is tried both after use and untouched.
        if (i % 2 == 0) {
            mutex.Lock();
            mutex.Unlock();
        }
    }
}

// 0 and 1 give critical sections, 2 and 3 Win32 mutexes.
INSTANTIATE_TEST_SUITE_P(Kinds, MutexTest, ::testing::Values(0u, 1u, 2u, 3u));

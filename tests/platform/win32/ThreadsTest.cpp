/*
 * Runs real threads through CreateThread and checks how their handles report waiting, exit codes,
 * termination and closing. Record stores its thread id for the test to compare and then lingers,
 * while ReadForever blocks in a read until something ends it.
 */
#include <atomic>

#include <unistd.h>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

DWORD WINAPI Record(LPVOID parameter)
{
    auto* seen = static_cast<std::atomic<DWORD>*>(parameter);
    seen->store(GetCurrentThreadId());
    // Keeps the thread alive long enough for the test to see STILL_ACTIVE and a wait that times
    // out.
    Sleep(30);
    return 7;
}

TEST(Threads, ThreadHandleIsSignalledWithTheExitCode)
{
    std::atomic<DWORD> seen{0};
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, Record, &seen, 0, &id);
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // Read only after the wait has succeeded, when Record must have stored its id.
    EXPECT_EQ(seen.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));

    EXPECT_EQ(CreateThread(nullptr, 0, Record, &seen, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

DWORD WINAPI ReadForever(LPVOID parameter)
{
    char byte;
    // Ends by itself only on end of file or an error. The test writes nothing and keeps the write
    // end open, so the read blocks.
    while (read(*static_cast<int*>(parameter), &byte, 1) > 0) {
    }
    return 0;
}

TEST(Threads, TerminateEndsAThreadBlockedInARead)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const HANDLE thread = CreateThread(nullptr, 0, ReadForever, &pipeEnds[0], 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(TerminateThread(thread, 99));
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 99u);
    EXPECT_TRUE(CloseHandle(thread));
    // Closed only after the thread has ended; closing the write end earlier would let the read
    // return and the thread finish with 0 instead of 99.
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(Threads, ClosingTheHandleLeavesTheThreadRunning)
{
    std::atomic<DWORD> seen{0};
    const HANDLE thread = CreateThread(nullptr, 0, Record, &seen, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    // With the handle gone there is nothing to wait on, so the stored id is polled, with up to 500
    // sleeps of 2 ms. Record touches the variable only before its own sleep.
    for (int i = 0; i < 500 && seen.load() == 0; ++i)
        Sleep(2);
    EXPECT_NE(seen.load(), 0u);
}

} // namespace

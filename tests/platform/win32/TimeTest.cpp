/*
 * Checks the performance counter, the tick counts and the calendar calls, first on the real clock
 * and then on the layer's test clock, which moves only when told to. The test clock is state
 * shared by the whole process, so the test that sets it also switches it off.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include <win32_layer.h>
#include <windows.h>

#include "ScopedEnv.hpp"

namespace {

LONGLONG Counter()
{
    LARGE_INTEGER value;
    EXPECT_TRUE(QueryPerformanceCounter(&value));
    return value.QuadPart;
}

LONGLONG Frequency()
{
    LARGE_INTEGER value;
    EXPECT_TRUE(QueryPerformanceFrequency(&value));
    return value.QuadPart;
}

TEST(Time, PerformanceCounterRunsAtItsFrequency)
{
    EXPECT_EQ(Frequency(), 10000000);
    const LONGLONG before = Counter();
    const ULONGLONG ticksBefore = GetTickCount64();
    Sleep(30);
    const LONGLONG elapsed = Counter() - before;
    // At 10,000,000 counts a second, 30 ms are 300,000 counts. The upper bound of five seconds
    // leaves room for a busy machine.
    EXPECT_GE(elapsed, Frequency() * 30 / 1000);
    EXPECT_LT(elapsed, Frequency() * 5);
    EXPECT_GE(GetTickCount64() - ticksBefore, 29u);
}

TEST(Time, TestCounterStepsTheClocksExactly)
{
    Win32Layer_SetTestPerformanceCounter(true, 1000);
    EXPECT_EQ(Counter(), 1000);
    EXPECT_EQ(Counter(), 1000);
    // A sixtieth of a second is 166,666 counts after rounding down, so the counter reads 167,666.
    Win32Layer_AdvanceTestPerformanceCounter(Frequency() / 60);
    EXPECT_EQ(Counter(), 1000 + Frequency() / 60);
    // The tick count follows in milliseconds, wrapping at 32 bits like Windows.
    Win32Layer_SetTestPerformanceCounter(true, Frequency() * 5);
    EXPECT_EQ(GetTickCount64(), 5000u);
    EXPECT_EQ(GetTickCount(), 5000u);
    // One millisecond is 10,000 counts, so this sets the clock to 2^32 + 7 ms. The 64-bit tick
    // count keeps all of it and the 32-bit one only the 7.
    Win32Layer_SetTestPerformanceCounter(true, (0x100000000LL + 7) * (Frequency() / 1000));
    EXPECT_EQ(GetTickCount64(), 0x100000007ULL);
    EXPECT_EQ(GetTickCount(), 7u);
    Win32Layer_SetTestPerformanceCounter(false, 0);
    EXPECT_GT(Counter(), 1000);
    EXPECT_NE(Counter(), Frequency() * 5);
}

TEST(Time, CalendarTimes)
{
    // In a POSIX TZ string the sign counts westwards, so -3 means three hours east of UTC.
    const win32test::ScopedEnv zone("TZ", "XYZ-3");
    tzset();
    FILETIME fileTime;
    GetSystemTimeAsFileTime(&fileTime);
    const time_t now = time(nullptr);
    const ULONGLONG ticks = (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // FILETIME counts 100 ns steps from 1601. Dividing gives seconds, and the subtraction moves
    // the start to 1970.
    const LONGLONG unixSeconds = static_cast<LONGLONG>(ticks / 10000000) - 11644473600LL;
    EXPECT_LE(std::llabs(unixSeconds - now), 2);

    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    tm parts{};
    gmtime_r(&now, &parts);
    EXPECT_EQ(utc.wYear, parts.tm_year + 1900);
    EXPECT_EQ(utc.wMonth, parts.tm_mon + 1);
    EXPECT_EQ(utc.wDayOfWeek, parts.tm_wday);
    EXPECT_LT(utc.wMilliseconds, 1000);
    // Three hours east of UTC, unless the minute turned between the two calls.
    if (utc.wMinute == local.wMinute) {
        // The remainder carries the hour over midnight: 22 in UTC is 1 local.
        EXPECT_EQ(local.wHour, (utc.wHour + 3) % 24);
    }
}

} // namespace

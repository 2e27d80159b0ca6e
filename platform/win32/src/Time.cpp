/*
 * Supplies the performance counter, the tick counts and the calendar time. Counter and ticks both
 * come from CounterNow, which reads either the monotonic clock or a settable test counter, so they
 * agree with each other in both modes. Calendar time comes from the real-time clock and does not
 * follow the test counter.
 */
#include <atomic>
#include <ctime>

#include <win32_layer.h>
#include <windows.h>

#include "FileInfo.hpp"
#include "TestDriver.hpp"

namespace {

// The counter runs at 10 MHz, the rate Windows reports on current machines.
constexpr LONGLONG g_CounterFrequency = 10000000;

// Atomics, because clock readings can come from any thread while the test counter is being set or
// advanced.
std::atomic<bool> g_TestCounterEnabled{false};
std::atomic<LONGLONG> g_TestCounter{0};

// Asking the driver for the first time also sets it up, which puts the test counter to 0. The
// answer is kept for the life of the process, so the clock stands still after the driver has
// stopped and does not jump to real time.
LONGLONG CounterNow()
{
    // A driven process runs on the driver's clock from the first reading on.
    static const bool driven = win32::TestDriver::IsOn();
    if (driven || g_TestCounterEnabled.load())
        return g_TestCounter.load();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // One tick is 100 ns: 2 s and 500 ns give 20000000 + 5 = 20000005.
    return static_cast<LONGLONG>(now.tv_sec) * g_CounterFrequency + now.tv_nsec / (1000000000 / g_CounterFrequency);
}

void ToSystemTime(const timespec& time, bool local, LPSYSTEMTIME out)
{
    tm parts{};
    if (local)
        localtime_r(&time.tv_sec, &parts);
    else
        gmtime_r(&time.tv_sec, &parts);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1. The weekday
    // needs no change, as both sides start with Sunday as 0.
    out->wYear = static_cast<WORD>(parts.tm_year + 1900);
    out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    out->wDay = static_cast<WORD>(parts.tm_mday);
    out->wHour = static_cast<WORD>(parts.tm_hour);
    out->wMinute = static_cast<WORD>(parts.tm_min);
    // A leap second reads as the last second of its minute.
    out->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    out->wMilliseconds = static_cast<WORD>(time.tv_nsec / 1000000);
}

timespec WallClock()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

void Win32Layer_SetTestPerformanceCounter(bool enabled, LONGLONG counter)
{
    // The value goes in before the switch, so a reader that sees the test counter enabled does not
    // get the old value.
    g_TestCounter.store(counter);
    g_TestCounterEnabled.store(enabled);
}

void Win32Layer_AdvanceTestPerformanceCounter(LONGLONG ticks)
{
    g_TestCounter.fetch_add(ticks);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    lpPerformanceCount->QuadPart = CounterNow();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    lpFrequency->QuadPart = g_CounterFrequency;
    return TRUE;
}

ULONGLONG GetTickCount64()
{
    // Whole milliseconds, rounded down: 166670 ticks are 16 ms.
    return static_cast<ULONGLONG>(CounterNow() / (g_CounterFrequency / 1000));
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
    return static_cast<DWORD>(GetTickCount64());
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    ToSystemTime(WallClock(), true, lpSystemTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    ToSystemTime(WallClock(), false, lpSystemTime);
}

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime)
{
    *lpSystemTimeAsFileTime = win32::ToFileTime(WallClock());
}

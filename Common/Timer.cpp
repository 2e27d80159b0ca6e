/*
 * InitTimer picks a time source and stores its starting point in file-level variables, and
 * GetTimeSeconds measures from there with the same source.
 */
#include "Common/Timer.hpp"

#include <windows.h>

namespace common {

namespace {

bool g_HasPerformanceCounter = false;
LONGLONG g_CounterFrequency = 0;
LONGLONG g_CounterStart = 0;
DWORD g_TickStart = 0;

// The variables above have constant initialisers, so none can overwrite what this call stores.
const bool g_TimerStarted = (InitTimer(), true);

} // namespace

void InitTimer()
{
    LARGE_INTEGER frequency;
    // The zero check protects the division in GetTimeSeconds.
    g_HasPerformanceCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0;
    if (g_HasPerformanceCounter) {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        g_CounterFrequency = frequency.QuadPart;
        g_CounterStart = counter.QuadPart;
    } else {
        g_TickStart = GetTickCount();
    }
}

float GetTimeSeconds()
{
    if (!g_HasPerformanceCounter)
        return TickCountSeconds(g_TickStart, GetTickCount());
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Subtracting as integers first keeps the difference exact; 25000000 counts at a frequency of
    // 10000000 give 2.5.
    const long double elapsed = static_cast<long double>(counter.QuadPart - g_CounterStart);
    return static_cast<float>(elapsed / static_cast<long double>(g_CounterFrequency));
}

float TickCountSeconds(std::uint32_t startTick, std::uint32_t nowTick)
{
    // Unsigned subtraction wraps, so one wrap of the counter is taken in stride.
    const std::uint32_t elapsed = nowTick - startTick;
    // From 0xFFFFFF00 to 0x100 is 512 ticks, giving 0.512.
    return static_cast<float>(static_cast<double>(elapsed) * 0.001);
}

} // namespace common

/*
 * Checks elapsed seconds against the real clock, against a counter set by hand, and from plain
 * 32-bit millisecond ticks. The first two share one start point: InitTimer sets it and
 * GetTimeSeconds measures from it, so the test that replaces the counter has to switch the real
 * one back and call InitTimer again before it ends.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include <win32_layer.h>
#include <windows.h>

#include "Common/Timer.hpp"

using namespace common;

TEST(Timer, RealClockRunsForwardFromStartUp)
{
    const float start = GetTimeSeconds();
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 60.0f);
    float last = start;
    for (int i = 0; i < 1000; ++i) {
        const float now = GetTimeSeconds();
        ASSERT_GE(now, last);
        last = now;
    }
    Sleep(20);
    EXPECT_GE(GetTimeSeconds() - start, 0.015f);
}

TEST(Timer, FollowsThePerformanceCounter)
{
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    const LONGLONG f = frequency.QuadPart;
    // A start far from zero, so only the difference counts.
    Win32Layer_SetTestPerformanceCounter(true, (1LL << 40) + 12345);
    // The replaced counter must be in place first, because InitTimer takes its current value as
    // second zero.
    InitTimer();
    EXPECT_EQ(GetTimeSeconds(), 0.0f);
    Win32Layer_AdvanceTestPerformanceCounter(f * 5 / 2);
    EXPECT_FLOAT_EQ(GetTimeSeconds(), 2.5f);
    Win32Layer_AdvanceTestPerformanceCounter(f / 1000);
    EXPECT_FLOAT_EQ(GetTimeSeconds(), 2.501f);
    // Advances add up, so this puts 30 days on top of 2.501 s. Near 2,592,000 a float moves in
    // steps of 0.25, and the float comparison absorbs that rounding.
    Win32Layer_AdvanceTestPerformanceCounter(f * 86400 * 30);
    EXPECT_FLOAT_EQ(GetTimeSeconds(), 86400.0f * 30 + 2.501f);
    Win32Layer_SetTestPerformanceCounter(false, 0);
    InitTimer();
}

TEST(Timer, TickCountFallbackSurvivesTheWrap)
{
    struct CASE {
        std::uint32_t start, now;
        float seconds;
    };
    const CASE cases[] = {
        {1000, 3500, 2.5f},
        {5, 5, 0.0f},
        {0xFFFFFC18u, 1000, 2.0f},               // wrapped 1000 ms before the end
        {0, 0x80000000u, 2147483.648f},          // negative as a signed difference
        {10, 9, 4294967.295f},                   // one millisecond short of a full wrap
        {0x7FFFFFFFu, 0x80000001u, 0.002f},
    };
    for (const CASE& c : cases) {
        const float seconds = TickCountSeconds(c.start, c.now);
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.start << " -> " << c.now;
        EXPECT_GE(seconds, 0.0f);
    }
}

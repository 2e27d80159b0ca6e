// The frame step's clock on the layer's test counter: the clamp after a hang,
// the smoothing, the two clocks with their pauses, the frames per second; and
// the step around the frame function.
#include "tests/game/frame/FrameworkFixture.hpp"

namespace {

// Runs the frame clock on a counter that moves only when a test advances it, so every frame time
// is exact and no test has to wait. Step moves the counter, lets AdvanceClocks work out the new
// times, and stores the returned time as the point the next step measures from. The counter is
// switched on before InitTimer and the framework reset, and switched off again afterwards, so
// other tests get the real one.
class FrameClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32Layer_SetTestPerformanceCounter(true, 5000000);
        common::InitTimer();
        frametest::ResetFramework();
    }
    void TearDown() override
    {
        Win32Layer_SetTestPerformanceCounter(false, 0);
        frametest::ResetFramework();
    }

    static float Step(LONGLONG ms)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        // Multiplies before dividing, so whole ticks are not lost. At 10,000,000 ticks a second,
        // for example, 20 ms is 200,000 ticks.
        Win32Layer_AdvanceTestPerformanceCounter(frequency.QuadPart * ms / 1000);
        // As the frame step does after the frame function.
        frame::g_LastFrameTime = frame::AdvanceClocks();
        return frame::g_SmoothedDelta;
    }

    static void ResumeBoth()
    {
        g_GlobalTimer.Resume();
        g_GameTimer.Resume();
    }
};

TEST_F(FrameClockTest, FrameTimeIsClampedAndAveraged)
{
    EXPECT_EQ(Step(0), 0.0f) << "the first step measures from itself";
    // Each result is the mean of the previous one and the new time: (0 + 0.020) / 2 = 0.010, then
    // (0.010 + 0.020) / 2 = 0.015. The hang enters as 0.25 and gives 0.1325, and the last step
    // gives (0.1325 + 0.25) / 2 = 0.19125.
    EXPECT_FLOAT_EQ(Step(20), 0.010f);
    EXPECT_FLOAT_EQ(Step(20), 0.015f);
    EXPECT_FLOAT_EQ(Step(10000), (0.25f + 0.015f) / 2) << "a 10-second hang counts as a quarter second";
    EXPECT_FLOAT_EQ(Step(250), 0.25f - (0.25f - 0.015f) / 4);
}

TEST_F(FrameClockTest, BothClocksStandStillUntilFirstResumedAndSkipThePause)
{
    Step(0);
    Step(20);
    EXPECT_EQ(g_GlobalTimer.GetDelta(), 0.0f);
    EXPECT_EQ(g_GameTimer.GetDelta(), 0.0f);
    ResumeBoth();
    Step(20);
    EXPECT_EQ(g_GlobalTimer.GetDelta(), 0.0f) << "the step after a resume is 0";
    // The clocks advance by the smoothed time, not the raw 20 ms. The averages so far are 0.010,
    // 0.015 and now 0.0175.
    const float s = Step(20);
    EXPECT_FLOAT_EQ(g_GlobalTimer.GetDelta(), s);
    EXPECT_FLOAT_EQ(g_GameTimer.GetTotal(), s);

    // The game clock pauses on its own, and counts its holders.
    g_GameTimer.Pause();
    // Paused twice, so one Resume is not enough. After the second, the first step still gives 0,
    // and only the next one counts.
    g_GameTimer.Pause();
    Step(20);
    g_GameTimer.Resume();
    Step(20);
    EXPECT_EQ(g_GameTimer.GetDelta(), 0.0f);
    EXPECT_GT(g_GlobalTimer.GetDelta(), 0.0f);
    g_GameTimer.Resume();
    Step(20);
    EXPECT_EQ(g_GameTimer.GetDelta(), 0.0f);
    const float next = Step(20);
    EXPECT_FLOAT_EQ(g_GameTimer.GetDelta(), next);
    EXPECT_FLOAT_EQ(g_GameTimer.GetTotal(), s + next);
    EXPECT_GT(g_GlobalTimer.GetTotal(), g_GameTimer.GetTotal());
}

TEST_F(FrameClockTest, FramesPerSecondOverEachSecond)
{
    Step(0);
    for (int i = 0; i < 20; ++i)
        Step(50);
    EXPECT_EQ(frame::g_Fps, 0.0f) << "not more than a second yet";
    Step(50);
    // The first step of 0 ms counts as a frame too: 1 + 20 + 1 = 22 frames over 1.05 s, about
    // 20.95. The time summed is the real one, not the smoothed one.
    EXPECT_NEAR(frame::g_Fps, 22.0f / 1.05f, 1e-3);
    EXPECT_EQ(frame::g_FpsFrames, 0u);
}

class FrameStepTest : public frametest::FrameworkFixture {};

int g_Calls = 0;
// Starts at a value the frame function cannot see by chance, so the 0 checked later must have been
// stored by a call.
std::uint32_t g_DrawCallsSeen = 99;

void CountingFrame()
{
    ++g_Calls;
    g_DrawCallsSeen = frame::g_DrawCalls;
    frame::g_DrawCalls += 5;
    frame::g_Triangles += 12;
}

TEST_F(FrameStepTest, EachStepCallsTheFrameFunctionOnceAndKeepsItsCounts)
{
    frame::ProcessFrame();
    EXPECT_EQ(frame::g_FrameNumber, 0u) << "nothing without a device";
    Open();
    g_Calls = 0;
    frame::g_FrameCallback = CountingFrame;
    frame::ProcessFrame();
    frame::ProcessFrame();
    EXPECT_EQ(g_Calls, 2);
    EXPECT_EQ(frame::g_FrameNumber, 2u);
    EXPECT_EQ(g_DrawCallsSeen, 0u) << "counted from 0 each frame";
    // Two frames ran, yet the kept counts are 5 and 12 and not 10 and 24, because counting starts
    // again in each step.
    EXPECT_EQ(frame::g_LastDrawCalls, 5u);
    EXPECT_EQ(frame::g_LastTriangles, 12u);
}

TEST_F(FrameStepTest, TheLastFrameTimeCanBeMovedOverAQuietPeriod)
{
    Open();
    frame::ProcessFrame();
    AdvanceMs(20);
    frame::ProcessFrame();
    AdvanceMs(5000);
    // Without this call the next step would see 5.004 s, clamped to 0.25, and the average would be
    // 0.13. With it only 4 ms count: (0.004 + 0.010) / 2 = 0.007.
    frame::ResetLastFrameTime();
    AdvanceMs(4);
    frame::ProcessFrame();
    EXPECT_NEAR(frame::g_SmoothedDelta, (0.004f + 0.01f) / 2, 1e-6) << "the period before the reset is not seen";
}

} // namespace

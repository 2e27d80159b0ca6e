// The pausable frame clock: pauses held by several holders, and the step after
// the last resume that shows no time.
#include <gtest/gtest.h>

#include "game/frame/FrameTimer.hpp"

namespace {

TEST(FrameTimer, StandsStillUntilResumedAndTheFirstStepAfterAResumeIsZero)
{
    // A new timer already holds one pause, so steps before the first Resume add nothing.
    FrameTimer timer;
    EXPECT_EQ(timer.GetPauseCount(), 1);
    timer.Step(0.5f);
    EXPECT_EQ(timer.GetDelta(), 0.0f);
    EXPECT_EQ(timer.GetTotal(), 0.0f);

    timer.Resume();
    // The Resume that takes the pause count to zero sets the reset mark, and the next Step uses it
    // up.
    EXPECT_TRUE(timer.IsReset());
    timer.Step(0.5f);
    EXPECT_EQ(timer.GetDelta(), 0.0f);
    EXPECT_FALSE(timer.IsReset());
    timer.Step(0.25f);
    timer.Step(0.5f);
    EXPECT_EQ(timer.GetDelta(), 0.5f);
    // The first 0.5 is swallowed by the reset, so the total is 0.25 + 0.5.
    EXPECT_EQ(timer.GetTotal(), 0.75f);
}

TEST(FrameTimer, EachHolderGivesBackItsOwnPause)
{
    FrameTimer timer;
    timer.Resume();
    timer.Step(0.1f);
    timer.Pause();
    // The count goes 0, 1, 2, and a single Resume leaves it at 1.
    timer.Pause();
    timer.Resume();
    EXPECT_FALSE(timer.IsReset()) << "one holder still pauses";
    timer.Step(0.1f);
    EXPECT_EQ(timer.GetDelta(), 0.0f);
    timer.Resume();
    EXPECT_EQ(timer.GetPauseCount(), 0);
    timer.Step(0.1f);
    EXPECT_EQ(timer.GetDelta(), 0.0f) << "the time of the pause is not seen";
    timer.Step(0.1f);
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.1f);
    // Of the four steps of 0.1 only the last counts: two follow a resume and one falls in the
    // pause.
    EXPECT_FLOAT_EQ(timer.GetTotal(), 0.1f);
}

} // namespace

/*
 * Checks when frames start, using a clock that moves only when told to, so each expected time can
 * be worked out exactly. FramePacer reads and sleeps on the clock it was given: a test advances
 * the clock to stand for work done, and WaitForNextFrame returns the time at which the frame
 * starts. The last two tests check the clocks themselves, the fixed one and the real monotonic
 * one.
 */
#include "platform/host/FramePacer.h"
#include "platform/host/FixedStepClock.h"
#include "platform/host/MonotonicClock.h"

#include <gtest/gtest.h>

using namespace Vask;

TEST(FramePacer, FixedClockRunsExactlyThirtyFramesPerSecond)
{
    FixedStepClock clock(5.0);
    FramePacer pacer(clock);
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 5.0); // the first frame starts at once
    double last = 5.0;
    for (int frame = 1; frame <= 90; ++frame)
    {
        clock.Advance(0.004); // the frame's own work
        last = pacer.WaitForNextFrame();
        // Each start is counted from the first frame and not from the previous one, so the 4 ms of
        // work do not add up: frame 3 starts at 5.1.
        EXPECT_DOUBLE_EQ(last, 5.0 + frame / 30.0);
    }
    EXPECT_DOUBLE_EQ(last, 8.0);
    EXPECT_EQ(pacer.FramesStarted(), 91);
}

TEST(FramePacer, ALateFrameRestartsTheScheduleInsteadOfBursting)
{
    FixedStepClock clock;
    FramePacer pacer(clock);
    pacer.WaitForNextFrame();
    clock.Advance(0.5); // a long stall
    // The stall is longer than one interval, so the missed frames are dropped and the schedule
    // begins again at 0.5.
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 0.5);
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 0.5 + 1.0 / 30.0);

    // Slightly late (under one interval): the schedule holds, the next frame is not delayed.
    clock.Advance(0.05);
    // The clock stood at 0.5333 and is now at 0.5833, while the frame was due at 0.5667. It starts
    // at once, and the one after keeps its place at 0.6.
    const double t = pacer.WaitForNextFrame();
    EXPECT_DOUBLE_EQ(t, clock.Now());
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 0.5 + 3.0 / 30.0);
}

TEST(FramePacer, RestartBeginsANewScheduleAtOnce)
{
    FixedStepClock clock;
    FramePacer pacer(clock);
    pacer.WaitForNextFrame();
    pacer.WaitForNextFrame();
    clock.Advance(0.01);
    pacer.Restart();
    // The clock is at 0.0433. Without the restart this frame would have waited until 0.0667.
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 1.0 / 30.0 + 0.01);
    EXPECT_DOUBLE_EQ(pacer.WaitForNextFrame(), 2.0 / 30.0 + 0.01);
}

TEST(FrameClock, FixedClockNeverRunsBackwards)
{
    FixedStepClock clock(2.0);
    clock.SleepUntil(1.0);
    clock.Advance(-1.0);
    EXPECT_DOUBLE_EQ(clock.Now(), 2.0);
    clock.SleepUntil(2.5);
    EXPECT_DOUBLE_EQ(clock.Now(), 2.5);
}

TEST(FrameClock, MonotonicClockSleepsUntilTheGivenTime)
{
    MonotonicClock clock;
    const double start = clock.Now();
    EXPECT_GE(start, 0.0);
    clock.SleepUntil(start + 0.01);
    EXPECT_GE(clock.Now(), start + 0.01);
}

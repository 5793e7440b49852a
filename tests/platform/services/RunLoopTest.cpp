/*
 * Checks a RunLoop's timers on a fake clock and its cross-thread calls on real threads. In the
 * timer tests RunFor and RunPending decide when callbacks run, and time moves by the fake clock
 * alone, so spans such as 600 s cost no real waiting. The later tests look at which thread a
 * performed call runs on and at which loop counts as the main one.
 */
#include "platform/services/RunLoop.h"
#include "platform/services/FakeRunLoopClock.h"
#include "platform/services/RunLoopTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vask;

namespace
{

// A worker thread's loop on a fake clock, so each test starts with no timers of its own.
class RunLoopTest : public ::testing::Test
{
  protected:
    // Runs body on a new thread against that thread's own loop, and sets the fake clock before
    // body can schedule anything. The join comes before the return, so body may capture the test's
    // locals by reference.
    template <class F> void OnWorkerLoop(F body)
    {
        std::thread worker(
            [&]
            {
                RunLoop& loop = RunLoop::Current();
                loop.SetClock(mClock);
                body(loop);
            });
        worker.join();
    }

    std::shared_ptr<FakeRunLoopClock> mClock = std::make_shared<FakeRunLoopClock>();
};

TEST_F(RunLoopTest, OneShotTimersFireInTimeOrderAndInvalidatedOnesNever)
{
    OnWorkerLoop(
        [&](RunLoop& loop)
        {
            std::vector<double> fired;
            // The interval serves as the timer's label, so the timers in a test need different
            // intervals to be told apart.
            auto record = [&](RunLoopTimer& timer) { fired.push_back(timer.Interval()); };
            RunLoopTimer::Schedule(loop, 0.5, false, record);
            RunLoopTimer::Schedule(loop, 0.25, false, record);
            auto cancelled = RunLoopTimer::Schedule(loop, 0.75, false, record);
            RunLoopTimer::Schedule(loop, 1.0, false, record);
            // Its 0.75 s lies between two timers that do fire, so its absence from the list comes
            // from the invalidation and not from a run that ended early.
            cancelled->Invalidate();

            double start = mClock->Now();
            loop.RunFor(5.0);
            EXPECT_EQ(fired, (std::vector<double>{0.25, 0.5, 1.0}));
            // The last timer fires at 1.0, yet the clock still goes on to the full 5 s.
            EXPECT_DOUBLE_EQ(mClock->Now(), start + 5.0);
            EXPECT_EQ(loop.TimerCount(), 0u);
        });
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalUntilInvalidated)
{
    OnWorkerLoop(
        [&](RunLoop& loop)
        {
            int count = 0;
            auto timer = RunLoopTimer::Schedule(loop, 60.0, true, [&](RunLoopTimer&) { ++count; });
            // Firings fall at 60, 120 and 180 s, so one due exactly at the end of the run counts
            // too.
            loop.RunFor(180.0);
            EXPECT_EQ(count, 3);
            timer->Invalidate();
            loop.RunFor(600.0);
            EXPECT_EQ(count, 3);
        });
}

TEST_F(RunLoopTest, TimerNotDueYetDoesNotFireOnPump)
{
    OnWorkerLoop(
        [&](RunLoop& loop)
        {
            int count = 0;
            RunLoopTimer::Schedule(loop, 0.5, false, [&](RunLoopTimer&) { ++count; });
            mClock->Advance(0.4);
            EXPECT_EQ(loop.RunPending(), 0);
            mClock->Advance(0.1);
            EXPECT_EQ(loop.RunPending(), 1);
            EXPECT_EQ(count, 1);
        });
}

TEST_F(RunLoopTest, AnotherClockKeepsEachTimersTimeLeft)
{
    OnWorkerLoop(
        [&](RunLoop& loop)
        {
            std::vector<double> fired;
            auto record = [&](RunLoopTimer& timer) { fired.push_back(timer.Interval()); };
            RunLoopTimer::Schedule(loop, 0.0, false, record);
            RunLoopTimer::Schedule(loop, 2.0, false, record);
            // A clock far behind the first: the due timer stays due, the other still 2 s away.
            auto later = std::make_shared<FakeRunLoopClock>(mClock->Now() - 1000.0);
            loop.SetClock(later);
            loop.RunPending();
            EXPECT_EQ(fired, (std::vector<double>{0.0}));
            // Leaves 0.1 s of the 2 s. Had the due time stayed on the first clock's scale, it
            // would be about 1000 s away and the step below would not reach it.
            later->Advance(1.9);
            loop.RunPending();
            EXPECT_EQ(fired.size(), 1u);
            later->Advance(0.1);
            loop.RunPending();
            EXPECT_EQ(fired, (std::vector<double>{0.0, 2.0}));
        });
}

TEST_F(RunLoopTest, CallsPerformedFromOtherThreadsRunOnTheLoopThread)
{
    // Shared ownership keeps the loop alive for the calls made from this thread.
    std::shared_ptr<RunLoop> target;
    std::atomic<bool> ready{false};
    std::thread::id loopThread;
    std::thread worker(
        [&]
        {
            target = RunLoop::CurrentShared();
            loopThread = std::this_thread::get_id();
            // Set last, so that a thread that sees true also sees target and loopThread written.
            ready = true;
            target->Run();
        });
    while (!ready)
        std::this_thread::yield();

    std::thread::id ranOn;
    int value = 0;
    // Blocks until the call has run on the worker, which is why ranOn and value can be plain
    // variables.
    target->PerformAndWait(
        [&]
        {
            ranOn = std::this_thread::get_id();
            value = 42;
        });
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ranOn, loopThread);
    // Must come before the join: Run keeps the worker busy until it is stopped.
    target->Stop();
    worker.join();
}

TEST_F(RunLoopTest, PerformAndWaitOnItsOwnThreadRunsAtOnce)
{
    OnWorkerLoop(
        [&](RunLoop& loop)
        {
            bool ran = false;
            // Queueing here and waiting would hang, since the waiting thread is the one that would
            // have to run the call.
            loop.PerformAndWait([&] { ran = true; });
            EXPECT_TRUE(ran);
        });
}

TEST_F(RunLoopTest, MainLoopBelongsToTheProcessMainThread)
{
    EXPECT_TRUE(RunLoop::Main().IsMain());
    EXPECT_EQ(&RunLoop::Current(), &RunLoop::Main());
    EXPECT_TRUE(RunLoop::Main().IsCurrent());
    std::thread other(
        []
        {
            EXPECT_NE(&RunLoop::Current(), &RunLoop::Main());
            EXPECT_FALSE(RunLoop::Main().IsCurrent());
        });
    other.join();
}

} // namespace

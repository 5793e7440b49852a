/*
 * Exercises locking, priority mapping, thread launching and time measurement with real threads.
 * Results cross threads through promises and atomics, and the detached launches are waited for
 * with a time limit, so one that does not run fails instead of hanging. The priority tests write
 * static fields of CSimpleThread, so their fixture puts the previous values back afterwards.
 */
#include "framework/core/AutoCrit.h"
#include "framework/core/CDetachedThread.h"
#include "framework/core/CSimpleThread.h"
#include "framework/core/CritSect.h"
#include "framework/core/PerfTimer.h"
#include "framework/core/Thread.h"
#include "platform/ThreadSignalStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Vask;

TEST(CritSect, RecursiveLockHoldsAcrossThreads)
{
    std::atomic<bool> otherHasLock{false};
    GraphicsCritSect.Lock();
    GraphicsCritSect.Lock();

    // The promise shows that the other thread is running before the first Unlock. The sleep then
    // gives it time to get in if a single Unlock released both levels.
    std::promise<void> started;
    std::thread other(
        [&]
        {
            started.set_value();
            AutoCrit lock(GraphicsCritSect);
            otherHasLock = true;
        });
    started.get_future().wait();
    GraphicsCritSect.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // One lock is still held: the other thread must still be waiting.
    EXPECT_FALSE(otherHasLock);
    GraphicsCritSect.Unlock();
    other.join();
    EXPECT_TRUE(otherHasLock);

    // Both locks are free again for this thread.
    AutoCrit again(GraphicsCritSect);
    AutoCrit font(gRenderCritSec);
}

TEST(CritSect, AutoCritSerialisesCounters)
{
    CritSect lock;
    int counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            // The nested guard needs a recursive lock, and the plain int needs mutual exclusion:
            // two threads of 20,000 passes reach 40,000 only if no increment is lost.
            AutoCrit outer(lock);
            AutoCrit inner(lock);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}

class PriorityTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mSaved[0] = CSimpleThread::sInitialPriority;
        mSaved[1] = CSimpleThread::sMinPriority;
        mSaved[2] = CSimpleThread::sMaxPriority;
    }
    void TearDown() override
    {
        CSimpleThread::sInitialPriority = mSaved[0];
        CSimpleThread::sMinPriority = mSaved[1];
        CSimpleThread::sMaxPriority = mSaved[2];
    }
    // Slots 0, 1 and 2 hold initial, minimum and maximum; SetUp and TearDown must agree on that
    // order.
    int mSaved[3];
};

TEST_F(PriorityTest, ConversionTable)
{
    // Up to 1.0 the result runs from minimum to initial, above that from initial to maximum, with
    // fractions dropped and the ends clamped. So 0.5 gives 15.5, hence 15, and 1.5 gives 31 + 8 =
    // 39.
    CSimpleThread::sInitialPriority = 31;
    CSimpleThread::sMinPriority = 0;
    CSimpleThread::sMaxPriority = 47;
    const struct
    {
        float relative;
        int expected;
    } cases[] = {{0.0f, 0}, {0.5f, 15}, {1.0f, 31}, {1.5f, 39}, {2.0f, 47}, {3.0f, 47}, {-1.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CSimpleThread::PriorityConvert(c.relative), c.expected) << c.relative;
}

TEST_F(PriorityTest, StaticInitReadsThePolicyOnce)
{
    // With -1 in place StaticInit has to fill in the fields; with 5 already there, the second call
    // must leave it alone.
    CSimpleThread::sInitialPriority = -1;
    CSimpleThread::StaticInit();
    EXPECT_GE(CSimpleThread::sInitialPriority, 0);
    EXPECT_LE(CSimpleThread::sMinPriority, CSimpleThread::sInitialPriority);
    EXPECT_GE(CSimpleThread::sMaxPriority, CSimpleThread::sInitialPriority);
    CSimpleThread::sInitialPriority = 5;
    CSimpleThread::StaticInit();
    EXPECT_EQ(CSimpleThread::sInitialPriority, 5);
}

TEST(CDetachedThread, RunsTheFunctionAfterTheObjectIsGone)
{
    std::promise<int> result;
    {
        // A lambda without captures converts to a plain function pointer, so the promise travels
        // as the void pointer. It is declared outside the block because the thread may use it
        // after the launcher object is gone.
        CDetachedThread thread(
            [](void* argument) { static_cast<std::promise<int>*>(argument)->set_value(42); }, &result, 1.0f);
        EXPECT_TRUE(thread.Started());
    }
    auto future = result.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(future.get(), 42);
}

TEST(Thread, WaitForReturnsOnceTheBodyHasFinished)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    std::promise<void> release;
    // Holds the body back until release is set, so IsRunning and the refused second Start are
    // checked while the thread is certainly busy.
    auto gate = release.get_future().share();
    std::atomic<bool> finished{false};
    ASSERT_TRUE(thread.Start(
        [&]
        {
            gate.wait();
            finished = true;
        }));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start([] {}));
    release.set_value();
    thread.WaitFor();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(thread.IsRunning());
    // A finished thread can be started again.
    ASSERT_TRUE(thread.Start([] {}));
    thread.WaitFor();
    EXPECT_FALSE(thread.IsRunning());
}

// A crash handler on the alternate stack still runs when a thread's own stack has overflowed:
// every thread the wrappers start has one while its body runs.
TEST(Thread, BodiesRunWithAnAlternateSignalStack)
{
    Thread thread;
    std::atomic<bool> joinable{false};
    ASSERT_TRUE(thread.Start([&] { joinable = ThreadSignalStack::ThreadHasOne(); }));
    thread.WaitFor();
    EXPECT_TRUE(joinable);

    std::promise<bool> detached;
    CDetachedThread launch(
        [](void* argument)
        { static_cast<std::promise<bool>*>(argument)->set_value(ThreadSignalStack::ThreadHasOne()); },
        &detached, 1.0f);
    ASSERT_TRUE(launch.Started());
    auto future = detached.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(future.get());
}

TEST(PerfTimer, MeasuresOnlyBetweenStartAndStop)
{
    PerfTimer timer;
    // Stopping a timer that was never started must leave the duration at zero.
    timer.Stop();
    EXPECT_EQ(timer.GetDuration(), 0.0);
    EXPECT_FALSE(timer.IsRunning());

    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    double measured = timer.GetDuration();
    EXPECT_GE(measured, 0.019);
    EXPECT_LT(measured, 10.0);

    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A second Stop on a halted timer must not add the 5 ms that have passed since the first.
    timer.Stop();
    EXPECT_EQ(timer.GetDuration(), measured);
}

#pragma once

#include "platform/services/RunLoopClock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Vask
{

class RunLoopTimer;

// The work queue of one thread: timers and calls performed on it from other threads. A loop
// belongs to the thread that first asked for it (Current); the process's main thread has the
// main loop, which the host pumps once a frame (RunPending). Perform, Stop and timer scheduling
// are safe from any thread; the Run functions belong to the loop's own thread.
class RunLoop
{
  public:
    // The calling thread's loop, made on first use.
    static RunLoop& Current();
    // The loop of the process's main thread.
    static RunLoop& Main();
    // The calling thread's loop as a shared reference, for other threads to keep.
    static std::shared_ptr<RunLoop> CurrentShared();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    bool IsMain() const { return mIsMain; }
    // True when called on the thread the loop belongs to.
    bool IsCurrent() const;

    // The loop's clock (the machine's monotonic clock unless replaced). A new clock keeps each
    // scheduled timer's time left.
    std::shared_ptr<RunLoopClock> Clock() const;
    void SetClock(std::shared_ptr<RunLoopClock> clock);
    double Now() const;

    // Queues `call` to run on the loop's thread; any thread.
    void Perform(std::function<void()> call);
    // Runs `call` on the loop's thread and waits for it: at once when called on that thread,
    // else queued, which needs the loop to be running.
    void PerformAndWait(const std::function<void()>& call);

    // Runs the queued calls and the timers that are due, without waiting; the number run.
    int RunPending();
    // Runs calls and timers, waiting between them, until the clock reaches `deadline` or Stop.
    void RunUntil(double deadline);
    // RunUntil for `seconds` from now.
    void RunFor(double seconds);
    // Runs until Stop.
    void Run() { RunUntil(RunLoopClock::kForever); }
    // Makes the running (or next) Run return after its current work; any thread.
    void Stop();

    // The clock time of the earliest valid timer, kForever when there is none.
    double NextFireDate() const;
    // Number of valid timers.
    size_t TimerCount() const;

    // Replaces the loop's wait with `wait` (called without the loop's lock, with the deadline to
    // wait until) and `wake` (called from any thread when new work arrives), for a thread that
    // waits on something else, such as network sockets. Empty functions restore the default.
    void SetWaitHooks(std::function<void(double deadline)> wait, std::function<void()> wake);

  private:
    friend class RunLoopTimer;
    explicit RunLoop(bool isMain);
    static std::shared_ptr<RunLoop>& MainShared();
    void AddTimer(std::shared_ptr<RunLoopTimer> timer);
    void Wake();
    std::shared_ptr<RunLoopTimer> TakeDueTimer(double now);

    const bool mIsMain;
    std::thread::id mThread;
    mutable std::mutex mLock;
    std::condition_variable mSignal;
    std::shared_ptr<RunLoopClock> mClock;
    std::deque<std::function<void()>> mCalls;
    std::vector<std::shared_ptr<RunLoopTimer>> mTimers;
    uint64_t mNextSequence = 0;
    bool mStopRequested = false;
    std::function<void(double)> mWaitHook;
    std::function<void()> mWakeHook;
};

} // namespace Vask

/*
 * Runs queued calls and timers on one thread and sleeps in between. Perform, AddTimer and Stop
 * change the shared state under mLock and then call Wake; RunUntil alternates RunPending with a
 * wait that lasts to the earliest timer or the deadline. Calls, timer callbacks and hooks run with
 * the lock released, so they may use the loop themselves.
 */
#include "platform/services/RunLoop.h"

#include "platform/services/RunLoopTimer.h"
#include "platform/services/SystemRunLoopClock.h"

#include <algorithm>
#include <future>
#include <sys/syscall.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// On Linux the first thread's id equals the process id, so this holds no matter which thread asks
// first.
bool OnProcessMainThread()
{
    return pid_t(syscall(SYS_gettid)) == getpid();
}

} // namespace

RunLoop::RunLoop(bool isMain)
    : mIsMain(isMain), mThread(std::this_thread::get_id()), mClock(std::make_shared<SystemRunLoopClock>())
{
}

std::shared_ptr<RunLoop>& RunLoop::MainShared()
{
    // Never destroyed: timers and observers may reach it during static destruction.
    static auto* main = new std::shared_ptr<RunLoop>(new RunLoop(true));
    return *main;
}

std::shared_ptr<RunLoop> RunLoop::CurrentShared()
{
    if (OnProcessMainThread())
        return MainShared();
    thread_local std::shared_ptr<RunLoop> loop(new RunLoop(false));
    return loop;
}

RunLoop& RunLoop::Current()
{
    return *CurrentShared();
}

RunLoop& RunLoop::Main()
{
    return *MainShared();
}

bool RunLoop::IsCurrent() const
{
    // Another thread may have created the main loop through Main, so mThread does not identify its
    // owner.
    if (mIsMain)
        return OnProcessMainThread();
    return std::this_thread::get_id() == mThread;
}

std::shared_ptr<RunLoopClock> RunLoop::Clock() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mClock;
}

void RunLoop::SetClock(std::shared_ptr<RunLoopClock> clock)
{
    std::lock_guard<std::mutex> guard(mLock);
    std::shared_ptr<RunLoopClock> next = clock ? std::move(clock) : std::make_shared<SystemRunLoopClock>();
    // Timers already scheduled keep the time they had left, counted on the new clock.
    const double shift = next->Now() - mClock->Now();
    // With the old clock at 50, the new one at 1000 and a timer due at 53, the shift is 950 and
    // the timer moves to 1003, still 3 seconds away. Infinite dates stay as they are.
    for (const auto& timer : mTimers)
        if (timer->mFireDate.load() < RunLoopClock::kForever)
            timer->mFireDate.store(timer->mFireDate.load() + shift);
    mClock = std::move(next);
}

double RunLoop::Now() const
{
    return Clock()->Now();
}

void RunLoop::Wake()
{
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Copied so that the hook runs unlocked and can be replaced meanwhile.
        wake = mWakeHook;
    }
    mSignal.notify_all();
    if (wake)
        wake();
}

void RunLoop::Perform(std::function<void()> call)
{
    if (!call)
        return;
    {
        std::lock_guard<std::mutex> guard(mLock);
        mCalls.push_back(std::move(call));
    }
    Wake();
}

void RunLoop::PerformAndWait(const std::function<void()>& call)
{
    if (!call)
        return;
    // Queuing here would block the very thread that has to run the call.
    if (IsCurrent())
    {
        call();
        return;
    }
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    Perform(
        [call, done]
        {
            call();
            done->set_value();
        });
    finished.wait();
}

void RunLoop::AddTimer(std::shared_ptr<RunLoopTimer> timer)
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        timer->mSequence = mNextSequence++;
        mTimers.push_back(std::move(timer));
    }
    Wake();
}

// Picks the earliest due timer, with the lower sequence number first on equal dates, and
// reschedules or drops it before its callback runs. Returns null when nothing is due.
std::shared_ptr<RunLoopTimer> RunLoop::TakeDueTimer(double now)
{
    std::lock_guard<std::mutex> guard(mLock);
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(), [](const auto& t) { return !t->IsValid(); }),
                  mTimers.end());
    std::shared_ptr<RunLoopTimer> due;
    for (const auto& timer : mTimers)
    {
        double date = timer->FireDate();
        if (date > now)
            continue;
        if (!due || date < due->FireDate() || (date == due->FireDate() && timer->mSequence < due->mSequence))
            due = timer;
    }
    if (!due)
        return nullptr;
    if (due->mRepeats)
    {
        // Missed periods are skipped, not made up: with interval 1, a date of 10 and now at 12.5,
        // the next date is 13.
        double next = due->FireDate() + due->mInterval;
        while (next <= now)
            next += due->mInterval;
        due->mFireDate.store(next);
        due->mSequence = mNextSequence++;
    }
    else
    {
        mTimers.erase(std::find(mTimers.begin(), mTimers.end(), due));
    }
    return due;
}

int RunLoop::RunPending()
{
    int count = 0;
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Taking the whole queue lets calls run unlocked; whatever they queue waits for the next
        // pass.
        calls.swap(mCalls);
    }
    for (auto& call : calls)
    {
        call();
        ++count;
    }
    // Read after the calls, so a timer they scheduled without delay can still fire in this pass.
    double now = Now();
    // Timers due now, earliest first; a repeating timer fires at most once per pass.
    std::vector<RunLoopTimer*> fired;
    while (auto timer = TakeDueTimer(now))
    {
        if (std::find(fired.begin(), fired.end(), timer.get()) != fired.end())
            break;
        fired.push_back(timer.get());
        // Another thread may have invalidated the timer since TakeDueTimer checked it.
        if (!timer->IsValid())
            continue;
        if (!timer->mRepeats)
            timer->mValid.store(false);
        timer->mFire(*timer);
        ++count;
    }
    return count;
}

void RunLoop::RunUntil(double deadline)
{
    for (;;)
    {
        // Runs before the checks, so even a deadline already past or an earlier Stop allows one
        // pass.
        RunPending();
        std::function<void(double)> waitHook;
        std::shared_ptr<RunLoopClock> clock;
        double until;
        {
            std::unique_lock<std::mutex> lock(mLock);
            if (mStopRequested)
            {
                // Cleared here so that one Stop ends one run.
                mStopRequested = false;
                return;
            }
            clock = mClock;
            if (clock->Now() >= deadline)
                return;
            // Calls queued during the pass need another pass, not a wait.
            if (!mCalls.empty())
                continue;
            until = deadline;
            for (const auto& timer : mTimers)
                if (timer->IsValid())
                    until = std::min(until, timer->FireDate());
            if (!mWaitHook)
            {
                // The lock is held from the checks above until the wait itself releases it, so
                // work added in between cannot go unnoticed.
                clock->WaitUntil(lock, mSignal, until);
                continue;
            }
            waitHook = mWaitHook;
        }
        // The hook may return early; the loop then checks everything again.
        waitHook(until);
    }
}

void RunLoop::RunFor(double seconds)
{
    RunUntil(Now() + seconds);
}

void RunLoop::Stop()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mStopRequested = true;
    }
    Wake();
}

double RunLoop::NextFireDate() const
{
    std::lock_guard<std::mutex> guard(mLock);
    double next = RunLoopClock::kForever;
    for (const auto& timer : mTimers)
        if (timer->IsValid())
            next = std::min(next, timer->FireDate());
    return next;
}

size_t RunLoop::TimerCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return size_t(std::count_if(mTimers.begin(), mTimers.end(), [](const auto& t) { return t->IsValid(); }));
}

void RunLoop::SetWaitHooks(std::function<void(double deadline)> wait, std::function<void()> wake)
{
    std::lock_guard<std::mutex> guard(mLock);
    mWaitHook = std::move(wait);
    mWakeHook = std::move(wake);
}

} // namespace Vask

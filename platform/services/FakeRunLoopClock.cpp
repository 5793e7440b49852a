/*
 * Keeps a test's time in one atomic number, changed by compare-and-swap loops so that concurrent
 * moves are not lost.
 */
#include "platform/services/FakeRunLoopClock.h"

#include <cmath>

namespace Vask
{

void FakeRunLoopClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                                 double deadline)
{
    if (!std::isfinite(deadline))
    {
        signal.wait(lock);
        return;
    }
    double now = mNow.load();
    // A deadline already behind the clock changes nothing, so waiting cannot turn time back.
    while (deadline > now && !mNow.compare_exchange_weak(now, deadline))
    {
    }
}

void FakeRunLoopClock::Advance(double seconds)
{
    double now = mNow.load();
    while (!mNow.compare_exchange_weak(now, now + seconds))
    {
    }
}

} // namespace Vask

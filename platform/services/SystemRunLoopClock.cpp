/*
 * Reads steady_clock as seconds and turns a loop's deadline into a wait on its condition variable.
 */
#include "platform/services/SystemRunLoopClock.h"

#include <chrono>
#include <cmath>

namespace Vask
{

double SystemRunLoopClock::Now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemRunLoopClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                                   double deadline)
{
    using namespace std::chrono;
    if (!std::isfinite(deadline))
    {
        signal.wait(lock);
        return;
    }
    // The wait takes a duration, so the deadline becomes the time left; one already past returns
    // without releasing the lock.
    double left = deadline - Now();
    if (left <= 0.0)
        return;
    signal.wait_for(lock, duration<double>(left));
}

} // namespace Vask

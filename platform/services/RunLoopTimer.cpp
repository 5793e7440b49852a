/*
 * Limits a timer's interval, sets its first date on the loop's clock and only then adds it, since
 * the loop's thread may take it at once.
 */
#include "platform/services/RunLoopTimer.h"

#include "platform/services/RunLoop.h"

#include <algorithm>

namespace Vask
{

RunLoopTimer::RunLoopTimer(double interval, bool repeats, Callback fire)
    : mInterval(std::max(0.0, interval)), mRepeats(repeats), mFire(std::move(fire))
{
    // TakeDueTimer adds the interval until the date passes now, which would never end with zero.
    if (mRepeats)
        mInterval = std::max(mInterval, 0.001);
}

std::shared_ptr<RunLoopTimer> RunLoopTimer::Schedule(RunLoop& loop, double interval, bool repeats,
                                                     Callback fire)
{
    std::shared_ptr<RunLoopTimer> timer(new RunLoopTimer(interval, repeats, std::move(fire)));
    timer->mFireDate.store(loop.Now() + timer->mInterval);
    loop.AddTimer(timer);
    return timer;
}

} // namespace Vask

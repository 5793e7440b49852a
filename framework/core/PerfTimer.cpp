/*
 * Measures elapsed time: Start notes the clock, CalcDuration converts the ticks since then to
 * seconds, and Stop does that once and ends the run.
 */
#include "framework/core/PerfTimer.h"

#include <time.h>

namespace Vask
{

PerfTimer::TimeBase PerfTimer::mTimeBase;

PerfTimer::PerfTimer() : mStart(0), mDuration(0.0), mRunning(false)
{
    // The time base is shared by all timers and starts zeroed; the first constructor must fill it
    // before CalcDuration divides by denom.
    if (mTimeBase.denom == 0)
    {
        // The monotonic clock counts nanoseconds.
        mTimeBase.numer = 1;
        mTimeBase.denom = 1;
    }
}

uint64_t PerfTimer::AbsoluteTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

void PerfTimer::Start()
{
    mRunning = true;
    mStart = AbsoluteTime();
}

void PerfTimer::Stop()
{
    if (!mRunning)
        return;
    CalcDuration();
    mRunning = false;
}

void PerfTimer::CalcDuration()
{
    uint64_t nanoseconds = (AbsoluteTime() - mStart) * mTimeBase.numer / mTimeBase.denom;
    mDuration = double(nanoseconds) / 1e9;
}

} // namespace Vask

/*
 * Computes each due time from the schedule's start, so rounding and late wake-ups do not add up.
 */
#include "platform/host/FramePacer.h"

#include "platform/host/FrameClock.h"

namespace Vask
{

FramePacer::FramePacer(FrameClock& clock, double interval)
    : mClock(clock), mInterval(interval > 0.0 ? interval : kInterval30)
{
}

double FramePacer::WaitForNextFrame()
{
    ++mFramesStarted;
    const double now = mClock.Now();
    if (!mStarted)
    {
        mStarted = true;
        mStart = now;
        mIndex = 0;
        return now;
    }
    ++mIndex;
    const double due = mStart + static_cast<double>(mIndex) * mInterval;
    // With start 0 and interval 0.1, frame 3 is due at 0.3: a call at 0.35 returns without
    // waiting, one at 0.45 restarts the schedule there.
    if (now > due + mInterval)
    {
        mStart = now;
        mIndex = 0;
        return now;
    }
    mClock.SleepUntil(due);
    return mClock.Now();
}

void FramePacer::Restart()
{
    mStarted = false;
}

} // namespace Vask

/*
 * Keeps a simulated time that moves only forward, ignoring negative steps and past wake-up times.
 */
#include "platform/host/FixedStepClock.h"

namespace Vask
{

void FixedStepClock::SleepUntil(double t)
{
    if (t > mNow)
        mNow = t;
}

void FixedStepClock::Advance(double seconds)
{
    if (seconds > 0.0)
        mNow += seconds;
}

} // namespace Vask

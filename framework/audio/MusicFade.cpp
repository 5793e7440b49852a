/*
 * Computes a linear gain ramp: Aim fixes the step and Advance applies it once per update, while
 * the caller keeps the gain itself.
 */
#include "framework/audio/MusicFade.h"

namespace Vask
{

bool MusicFade::Aim(double gain, double target, double seconds)
{
    mTarget = target;
    if (!(seconds > 0.0))
    {
        mStep = 0.0;
        return false;
    }
    // From 0 to 1 in 0.5 seconds gives 0.02 per update, so about 50 updates.
    mStep = (target - gain) / seconds / 100.0;
    return true;
}

MusicFade::Action MusicFade::Advance(double gain, double* next)
{
    double value = gain + mStep;
    if (mStep > 0.0)
    {
        if (value > mTarget)
        {
            value = mTarget;
            mStep = 0.0;
        }
        *next = value;
        return Action::kApply;
    }
    if (mStep < 0.0)
    {
        // Landing exactly on the target is still applied; the next update passes it and stops.
        if (value < mTarget)
        {
            mStep = 0.0;
            return Action::kStop;
        }
        *next = value;
        return Action::kApply;
    }
    return Action::kNone;
}

} // namespace Vask

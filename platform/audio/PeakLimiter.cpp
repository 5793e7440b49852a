/*
 * Limits stereo peaks with one gain shared by both channels. Gain and hold count carry over
 * between calls, so a stream must be processed in order by one instance.
 */
#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

PeakLimiter::PeakLimiter(double sampleRate, float ceilingDb)
    : mCeiling(std::pow(10.0f, ceilingDb / 20.0f)),
      mRecovery(float(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)))),
      mHoldFrames(uint32_t(kHoldSeconds * sampleRate))
{
}

void PeakLimiter::Process(float* samples, uint32_t frames)
{
    for (uint32_t i = 0; i < frames; ++i)
    {
        float* frame = samples + size_t(i) * 2;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        float needed = peak > mCeiling ? mCeiling / peak : 1.0f;
        // The quotient may round up: the limited peak must not land one step above the ceiling.
        if (peak * needed > mCeiling)
            needed = std::nextafter(needed, 0.0f);
        if (needed <= mGain)
        {
            mGain = needed;
            mHeld = mHoldFrames;
        }
        else if (mHeld > 0)
            --mHeld;
        else
            mGain = std::min(needed, mGain + (1.0f - mGain) * mRecovery);
        if (mGain < 1.0f)
        {
            frame[0] *= mGain;
            frame[1] *= mGain;
        }
    }
}

} // namespace Vask

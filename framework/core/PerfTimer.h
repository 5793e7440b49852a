#pragma once

#include <cstdint>

namespace Vask
{

// A stopwatch on the monotonic clock.
class PerfTimer
{
  public:
    struct TimeBase
    {
        uint32_t numer = 0;
        uint32_t denom = 0;
    };

    PerfTimer();

    void Start();
    // Computes the duration when running; without a Start it leaves the duration alone.
    void Stop();
    void CalcDuration();

    double GetDuration() const { return mDuration; }
    bool IsRunning() const { return mRunning; }

    // Absolute time in clock ticks; ticks × numer ÷ denom are nanoseconds.
    static uint64_t AbsoluteTime();
    static TimeBase mTimeBase;

  private:
    uint64_t mStart;
    double mDuration;
    bool mRunning;
};

} // namespace Vask

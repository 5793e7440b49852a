#pragma once

#include "platform/host/FrameClock.h"

namespace Vask
{

// A fake clock for deterministic runs: time moves only when told to, and sleeping jumps straight to
// the wake-up time, so a paced run takes exactly one frame interval per frame and no real time.
// Not thread-safe: one thread drives it.
class FixedStepClock : public FrameClock
{
  public:
    explicit FixedStepClock(double start = 0.0) : mNow(start) {}

    double Now() const override { return mNow; }
    void SleepUntil(double t) override;
    void Advance(double seconds);

  private:
    double mNow;
};

} // namespace Vask

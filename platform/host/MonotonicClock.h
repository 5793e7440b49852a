#pragma once

#include "platform/host/FrameClock.h"

#include <chrono>

namespace Vask
{

// The real monotonic clock; its origin is its construction.
class MonotonicClock : public FrameClock
{
  public:
    MonotonicClock();
    double Now() const override;
    void SleepUntil(double t) override; // sleeps the calling thread

  private:
    std::chrono::steady_clock::time_point mOrigin;
};

} // namespace Vask

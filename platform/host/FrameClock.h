#pragma once

namespace Vask
{

// Time for the frame driver, in seconds from the clock's own origin.
class FrameClock
{
  public:
    virtual ~FrameClock() = default;
    virtual double Now() const = 0;
    // Returns once Now() has reached t (at once when it already has).
    virtual void SleepUntil(double t) = 0;
};

} // namespace Vask

#pragma once

#include <cstdint>

namespace Vask
{

class FrameClock;

// Paces frames at a fixed rate on a clock: 30 per second by default (a display link of interval 2
// over 60 Hz). Frame n is due at start + n * interval, so the schedule never drifts. A frame that
// comes more than one interval late restarts the schedule from that moment instead of running
// a burst of catch-up frames.
class FramePacer
{
  public:
    static constexpr double kInterval30 = 1.0 / 30.0;

    explicit FramePacer(FrameClock& clock, double interval = kInterval30);

    // Waits on the clock until the next frame is due and returns the clock's time then. The first
    // call after construction or Restart returns at once and starts the schedule.
    double WaitForNextFrame();
    // The next wait starts a new schedule (after the frame driver was stopped).
    void Restart();

    double Interval() const { return mInterval; }
    // Frames started since construction (not reset by Restart).
    int64_t FramesStarted() const { return mFramesStarted; }

  private:
    FrameClock& mClock;
    double mInterval;
    bool mStarted = false;
    double mStart = 0.0;
    int64_t mIndex = 0;
    int64_t mFramesStarted = 0;
};

} // namespace Vask

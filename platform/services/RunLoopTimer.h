#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace Vask
{

class RunLoop;

// A one-shot or repeating timer on one run loop. The loop keeps the timer alive until it is
// invalidated or, for a one-shot timer, has fired. Invalidate works from any thread; a timer
// invalidated before its time never fires.
class RunLoopTimer : public std::enable_shared_from_this<RunLoopTimer>
{
  public:
    using Callback = std::function<void(RunLoopTimer&)>;

    // Schedules a timer that fires `interval` seconds from now on the loop's clock, and every
    // `interval` seconds after that when it repeats (a repeating interval is at least 1 ms).
    static std::shared_ptr<RunLoopTimer> Schedule(RunLoop& loop, double interval, bool repeats,
                                                  Callback fire);

    void Invalidate() { mValid.store(false); }
    bool IsValid() const { return mValid.load(); }
    double Interval() const { return mInterval; }
    bool Repeats() const { return mRepeats; }
    // The loop-clock time of the next firing.
    double FireDate() const { return mFireDate.load(); }

  private:
    friend class RunLoop;
    RunLoopTimer(double interval, bool repeats, Callback fire);

    double mInterval;
    bool mRepeats;
    Callback mFire;
    std::atomic<double> mFireDate{0.0};
    std::atomic<bool> mValid{true};
    uint64_t mSequence = 0; // order of timers due at the same time
};

} // namespace Vask

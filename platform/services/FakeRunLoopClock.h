#pragma once

#include "platform/services/RunLoopClock.h"

#include <atomic>

namespace Vask
{

// A clock that only moves when told to, for deterministic tests: waiting for a finite deadline
// moves the clock there at once instead of sleeping.
class FakeRunLoopClock : public RunLoopClock
{
  public:
    explicit FakeRunLoopClock(double start = 1000.0) : mNow(start) {}

    double Now() const override { return mNow.load(); }
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                   double deadline) override;

    void Advance(double seconds);
    void Set(double now) { mNow.store(now); }

  private:
    std::atomic<double> mNow;
};

} // namespace Vask

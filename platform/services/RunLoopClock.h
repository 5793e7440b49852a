#pragma once

#include <condition_variable>
#include <limits>
#include <mutex>

namespace Vask
{

// The time source of a run loop, in seconds on an arbitrary but fixed origin. A loop waits
// through its clock, so a fake clock can jump to the next deadline instead of sleeping.
class RunLoopClock
{
  public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~RunLoopClock() = default;
    virtual double Now() const = 0;
    // Waits with `lock` held on entry and on return until `deadline` has passed or `signal` is
    // notified (spurious returns are allowed). kForever waits for a notification only.
    virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                           double deadline) = 0;
};

} // namespace Vask

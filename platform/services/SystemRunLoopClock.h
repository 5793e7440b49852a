#pragma once

#include "platform/services/RunLoopClock.h"

namespace Vask
{

// The monotonic clock of the machine.
class SystemRunLoopClock : public RunLoopClock
{
  public:
    double Now() const override;
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                   double deadline) override;
};

} // namespace Vask

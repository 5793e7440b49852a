/*
 * Measures seconds from construction on the steady clock, which changes to the system time do not
 * move.
 */
#include "platform/host/MonotonicClock.h"

#include <thread>

namespace Vask
{

MonotonicClock::MonotonicClock() : mOrigin(std::chrono::steady_clock::now()) {}

double MonotonicClock::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mOrigin).count();
}

void MonotonicClock::SleepUntil(double t)
{
    // t counts from mOrigin, as Now() does; a time already past returns without sleeping.
    const auto due = mOrigin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(t));
    std::this_thread::sleep_until(due);
}

} // namespace Vask

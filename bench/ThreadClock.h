#pragma once

// Processor time of the calling thread: on a machine loaded by other work the wall clock also
// counts the time the thread waited for a processor, its processor time does not.

#include <time.h>

namespace VaskBench
{

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace VaskBench

#pragma once

// Processor time of the calling thread or of the whole process: on a machine loaded by other
// work the wall clock also counts the time spent waiting for a processor, processor time does not.

#include <time.h>

namespace VaskBench
{

inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Every thread's, the driver's rendering threads included.
inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

} // namespace VaskBench

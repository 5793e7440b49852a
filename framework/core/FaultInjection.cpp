/*
 * Counts operations in an atomic shared by all threads, but only while a limit above 0 is set;
 * with a limit of 3, the third operation kills the process.
 */
#include "framework/core/FaultInjection.h"

#include <atomic>
#include <csignal>

namespace Vask
{

namespace
{

std::atomic<int> gKillAfterOperations{0};
std::atomic<int> gOperationsDone{0};

} // namespace

void SetKillAfterFileOperations(int count)
{
    gOperationsDone = 0;
    gKillAfterOperations = count;
}

void CountFileOperation()
{
    int limit = gKillAfterOperations.load();
    if (limit > 0 && ++gOperationsDone >= limit)
        raise(SIGKILL);
}

} // namespace Vask

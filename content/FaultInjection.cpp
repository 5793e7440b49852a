/*
 * Kills the process with SIGKILL at the chosen file operation, so no destructor or cleanup runs; a
 * limit of zero disables it.
 */
#include "content/FaultInjection.h"

#include <atomic>
#include <csignal>

namespace Vask::DiffArchive
{

namespace
{

std::atomic<int> gKillAfter{0};
std::atomic<int> gDone{0};

} // namespace

void SetKillAfterFileOperations(int count)
{
    gDone = 0;
    gKillAfter = count;
}

void CountFileOperation()
{
    int limit = gKillAfter.load();
    if (limit > 0 && ++gDone >= limit)
        raise(SIGKILL);
}

} // namespace Vask::DiffArchive

/*
 * Maps a relative priority onto the scheduler's range along two straight lines that meet at 1. The
 * first conversion records the calling thread's priority and the limits of its policy in the
 * statics; later conversions on whatever thread reuse them.
 */
#include "framework/core/CSimpleThread.h"

#include <algorithm>
#include <pthread.h>
#include <sched.h>

namespace Vask
{

int CSimpleThread::sInitialPriority = -1;
int CSimpleThread::sMinPriority = -1;
int CSimpleThread::sMaxPriority = -1;

void CSimpleThread::StaticInit()
{
    // The initial priority doubles as the mark that the statics are filled.
    if (sInitialPriority >= 0)
        return;
    int policy = 0;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    sInitialPriority = param.sched_priority;
    sMinPriority = sched_get_priority_min(policy);
    sMaxPriority = sched_get_priority_max(policy);
}

int CSimpleThread::PriorityConvert(float priority)
{
    StaticInit();
    const float initial = float(sInitialPriority);
    const float lowest = float(sMinPriority);
    const float highest = float(sMaxPriority);
    float result;
    // With lowest 1, initial 10 and highest 99, 0.5 gives 1 + 0.5 * 9 = 5.5, cut to 5, and 1.5
    // gives 10 + 0.5 * 89 = 54.5, cut to 54. Values below 0 or above 2 are clamped to the ends.
    if (priority < 1.0f)
        result = lowest + std::max(priority, 0.0f) * (initial - lowest);
    else
        result = initial + std::min(priority - 1.0f, 1.0f) * (highest - initial);
    return int(result);
}

int CSimpleThread::SetPriority(float priority)
{
    int policy = 0;
    sched_param param{};
    // The policy is read first because pthread_setschedparam sets policy and priority together.
    int status = pthread_getschedparam(pthread_self(), &policy, &param);
    if (status != 0)
        return status;
    param.sched_priority = PriorityConvert(priority);
    return pthread_setschedparam(pthread_self(), policy, &param);
}

} // namespace Vask

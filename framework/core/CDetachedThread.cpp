/*
 * Runs one function with one argument on a detached thread. The constructor puts both into a heap
 * record and hands it to the new thread, which copies the record and frees it before making the
 * call. Nothing is shared with the constructing object afterwards, so that object may be gone by
 * the time the function runs.
 */
#include "framework/core/CDetachedThread.h"

#include "framework/core/CSimpleThread.h"
#include "platform/ThreadSignalStack.h"

#include <sched.h>

namespace Vask
{

namespace
{

struct Launch
{
    ThreadFunction function;
    void* argument;
};

void* RunLaunch(void* data)
{
    // Being a local of the thread's outermost function, this lives until the launched function has
    // returned.
    const ThreadSignalStack signalStack;
    Launch launch = *static_cast<Launch*>(data);
    delete static_cast<Launch*>(data);
    launch.function(launch.argument);
    return nullptr;
}

} // namespace

CDetachedThread::CDetachedThread(ThreadFunction function, void* argument, float priority)
    : mThread(), mSignal(false, false), mFunction(function), mArgument(argument)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    sched_param param{};
    param.sched_priority = CSimpleThread::PriorityConvert(priority);
    pthread_attr_setschedparam(&attributes, &param);

    // The thread may outlive this object, so it gets its own copy of what to run.
    auto* launch = new Launch{mFunction, mArgument};
    // Once creation succeeds the thread may already have freed the record, so it is deleted here
    // only on failure.
    mStarted = pthread_create(&mThread, &attributes, RunLaunch, launch) == 0;
    if (!mStarted)
        delete launch;
    pthread_attr_destroy(&attributes);
}

} // namespace Vask

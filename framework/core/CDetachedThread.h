#pragma once

#include "framework/core/CSignal.h"

#include <pthread.h>

namespace Vask
{

using ThreadFunction = void (*)(void*);

// Starts function(argument) on a detached thread with a relative priority (see CSimpleThread).
// The object is usually a temporary: the thread outlives it.
class CDetachedThread
{
  public:
    CDetachedThread(ThreadFunction function, void* argument, float priority);
    ~CDetachedThread() = default;
    CDetachedThread(const CDetachedThread&) = delete;
    CDetachedThread& operator=(const CDetachedThread&) = delete;

    // False when the thread could not be created.
    bool Started() const { return mStarted; }

  private:
    pthread_t mThread;
    CSignal mSignal;
    ThreadFunction mFunction;
    void* mArgument;
    bool mStarted = false;
};

} // namespace Vask

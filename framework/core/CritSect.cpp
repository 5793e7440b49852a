/*
 * Wraps a recursive mutex and notes its owner at the outermost lock and unlock, so that ownership
 * can be queried without locking; the depth is touched only while the mutex is held.
 */
#include "framework/core/CritSect.h"

namespace Vask
{

CritSect GraphicsCritSect;
CritSect gRenderCritSec;

CritSect::CritSect()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mMutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CritSect::~CritSect()
{
    pthread_mutex_destroy(&mMutex);
}

void CritSect::Lock()
{
    pthread_mutex_lock(&mMutex);
    if (mDepth++ == 0)
        mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void CritSect::Unlock()
{
    // Cleared before the mutex is released, since a later store could wipe out the next holder's
    // id.
    if (--mDepth == 0)
        mOwner.store(std::thread::id(), std::memory_order_relaxed);
    pthread_mutex_unlock(&mMutex);
}

bool CritSect::HeldByCurrentThread() const
{
    return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

} // namespace Vask

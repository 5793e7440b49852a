/*
 * Wraps a recursive pthread mutex and defines two global locks: a thread already holding one may
 * lock it again, and each Lock needs its own Unlock.
 */
#include "framework/app/CritSect.h"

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
}

void CritSect::Unlock()
{
    pthread_mutex_unlock(&mMutex);
}

} // namespace Vask

#pragma once

#include <pthread.h>

namespace Vask
{

// A POSIX mutex with default attributes, carrying the flag it was made with.
class CMutex
{
  public:
    explicit CMutex(bool flag) : mFlag(flag) { pthread_mutex_init(&mMutex, nullptr); }
    ~CMutex() { pthread_mutex_destroy(&mMutex); }
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    pthread_mutex_t mMutex;
    bool mFlag;
};

} // namespace Vask

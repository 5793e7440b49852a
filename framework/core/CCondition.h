#pragma once

#include <pthread.h>

namespace Vask
{

// A POSIX condition variable with default attributes, carrying the flag it was made with.
class CCondition
{
  public:
    explicit CCondition(bool flag) : mFlag(flag) { pthread_cond_init(&mCondition, nullptr); }
    ~CCondition() { pthread_cond_destroy(&mCondition); }
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

    pthread_cond_t mCondition;
    bool mFlag;
};

} // namespace Vask

#pragma once

#include <pthread.h>

#include <atomic>
#include <thread>

namespace Vask
{

// A recursive mutex: the thread that holds it may lock it again; it is free once the unlocks
// match the locks.
class CritSect
{
  public:
    CritSect();
    ~CritSect();
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void Lock();
    void Unlock();
    // Whether the calling thread holds the lock.
    bool HeldByCurrentThread() const;

  private:
    pthread_mutex_t mMutex;
    std::atomic<std::thread::id> mOwner{};
    int mDepth = 0;
};

// Guards all GL use shared by the main and loading threads. Take it before gRenderCritSec.
extern CritSect GraphicsCritSect;
// Guards string drawing of the layered bitmap fonts.
extern CritSect gRenderCritSec;

} // namespace Vask

#pragma once

#include <atomic>
#include <functional>
#include <pthread.h>

namespace Vask
{

// A joinable thread whose body clears the running flag when it ends.
class Thread
{
  public:
    Thread() = default;
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body; false when a thread is still running or could not be created.
    bool Start(std::function<void()> body);
    // When the flag is clear, first joins and forgets the handle.
    bool IsRunning();
    // Returns once the body has finished.
    void WaitFor();

  private:
    static void* Run(void* self);

    std::atomic<bool> mRunning{false};
    pthread_t* mThread = nullptr;
    std::function<void()> mBody;
};

} // namespace Vask

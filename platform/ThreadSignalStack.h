#pragma once

#include <cstddef>

namespace Vask
{

// Gives the calling thread an alternate signal stack for the object's lifetime, so that a crash
// handler installed with SA_ONSTACK still runs when the thread's own stack has overflowed. A
// thread that already has one (the main thread's, a sanitizer's) keeps it. Construct it first
// thing in each thread this program starts; it must end on the thread that made it.
class ThreadSignalStack
{
  public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    // Whether the calling thread has an alternate signal stack.
    static bool ThreadHasOne();

  private:
    void* mMapping = nullptr; // a guard page, then the stack; null when none was set here
    size_t mMappingSize = 0;
};

} // namespace Vask

/*
 * Runs a function on a pthread and joins it on the first IsRunning after it ends, in WaitFor or in
 * the destructor. Whoever joins also clears mThread, so no thread is joined twice.
 */
#include "framework/core/Thread.h"

#include "platform/ThreadSignalStack.h"

namespace Vask
{

Thread::~Thread()
{
    WaitFor();
}

bool Thread::Start(std::function<void()> body)
{
    // IsRunning comes first because it joins a finished thread, which lets the same object start
    // again.
    if (IsRunning() || mThread != nullptr)
        return false;
    mBody = std::move(body);
    // Set before creation; set afterwards, it could overwrite the false of a body that has already
    // ended.
    mRunning = true;
    mThread = new pthread_t();
    if (pthread_create(mThread, nullptr, Run, this) != 0)
    {
        delete mThread;
        mThread = nullptr;
        mRunning = false;
        return false;
    }
    return true;
}

void* Thread::Run(void* self)
{
    const ThreadSignalStack signalStack;
    auto* thread = static_cast<Thread*>(self);
    thread->mBody();
    thread->mRunning = false;
    return nullptr;
}

bool Thread::IsRunning()
{
    if (!mRunning && mThread != nullptr)
    {
        pthread_join(*mThread, nullptr);
        delete mThread;
        mThread = nullptr;
    }
    return mRunning;
}

void Thread::WaitFor()
{
    if (mThread != nullptr)
    {
        pthread_join(*mThread, nullptr);
        delete mThread;
        mThread = nullptr;
    }
}

} // namespace Vask

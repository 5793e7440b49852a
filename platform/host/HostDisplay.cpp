/*
 * Hands out events from a locked queue before asking the derived display for its own, and makes
 * further contexts from the main one.
 */
#include "platform/host/HostDisplay.h"

namespace Vask
{

HostDisplay::~HostDisplay() = default;

std::unique_ptr<GlContext> HostDisplay::CreateSharedContext(std::string* error) const
{
    return mMainContext->CreateShared(error);
}

bool HostDisplay::PollEvent(HostEvent& event)
{
    {
        // The lock ends with this block, so PollWindowEvent may itself call PushEvent without
        // deadlock.
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (!mQueue.empty())
        {
            event = mQueue.front();
            mQueue.pop_front();
            return true;
        }
    }
    return PollWindowEvent(event);
}

void HostDisplay::PushEvent(const HostEvent& event)
{
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.push_back(event);
}

} // namespace Vask

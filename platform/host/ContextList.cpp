/*
 * Keeps returned GL contexts for reuse, oldest first, and moves them out under the lock when they
 * are to be destroyed.
 */
#include "platform/host/ContextList.h"

#include "platform/host/GlContext.h"

namespace Vask
{

ContextList::~ContextList()
{
    purge();
}

void ContextList::Return(std::unique_ptr<GlContext> context, size_t limit)
{
    std::vector<std::unique_ptr<GlContext>> released;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mContexts.push_back(std::move(context));
        // With a limit of 3 the third context empties the list; a limit of 0 or 1 keeps none.
        if (mContexts.size() >= limit)
            released.swap(mContexts);
    }
    // Destroyed outside the lock: EGL work does not need it.
}

std::unique_ptr<GlContext> ContextList::TakeFirst()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mContexts.empty())
        return nullptr;
    std::unique_ptr<GlContext> first = std::move(mContexts.front());
    mContexts.erase(mContexts.begin());
    return first;
}

void ContextList::purge()
{
    // Declared before the lock, so it is destroyed after the unlock and the contexts die outside
    // the lock.
    std::vector<std::unique_ptr<GlContext>> released;
    std::lock_guard<std::mutex> lock(mLock);
    released.swap(mContexts);
}

size_t ContextList::Size() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mContexts.size();
}

} // namespace Vask

/*
 * Stores accepted addresses under one mutex, so opening, reading and clearing may come from
 * different threads.
 */
#include "platform/RecordingUrlOpener.h"

#include "platform/DesktopUrlOpener.h"

namespace Vask
{

bool RecordingUrlOpener::Open(const std::string& url)
{
    if (!DesktopUrlOpener::IsWebAddress(url))
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    mOpened.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const
{
    std::lock_guard<std::mutex> lock(mLock);
    // The copy is made before the lock is released, so callers hold a snapshot.
    return mOpened;
}

void RecordingUrlOpener::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mOpened.clear();
}

} // namespace Vask

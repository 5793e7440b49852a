/*
 * Decodes textures on worker threads before they are needed. Ask records an entry by path and
 * queues it, a worker in Work decodes it, and Take hands the image over once and removes the
 * entry. mLock guards the entries, the queue and the idle count, but is released during decoding.
 * An entry removed from the map is thereby cancelled, even if its path is still queued or its
 * decode is running.
 */
#include "framework/graphics/DecodeAhead.h"

#include "framework/graphics/ImageService.h"
#include "platform/ThreadSignalStack.h"

#include <algorithm>

namespace Vask
{

// Two cores give 1 worker and eight give 3; an unknown core count, reported as 0, gives 1.
DecodeAhead& DecodeAhead::Shared()
{
    // One core is left to the thread that takes the decodes.
    static DecodeAhead shared(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 3));
    return shared;
}

DecodeAhead::DecodeAhead(int workers) : mMaxWorkers(std::max(1, workers)) {}

DecodeAhead::~DecodeAhead()
{
    {
        std::lock_guard<std::mutex> guard(mLock);
        mStopping = true;
        mEntries.clear();
        mQueue.clear();
    }
    // Workers need mLock to see mStopping and leave, so they are joined after it is released. A
    // running decode is finished first.
    mQueued.notify_all();
    for (std::thread& worker : mWorkers)
        worker.join();
}

void DecodeAhead::Ask(const std::string& path, uint32_t compose, PixelFormat format)
{
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    if (textureFormat < PixelFormat_RGBA8888 || textureFormat > PixelFormat_RGB565)
        return;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // A path already held keeps its first request, even if compose or format differ now.
        if (mStopping || !mEntries.try_emplace(path, std::make_shared<Entry>()).second)
            return;
        Entry& entry = *mEntries[path];
        entry.compose = compose;
        entry.format = textureFormat;
        mQueue.push_back(path);
        // A new worker looks at the queue before it ever waits, so it needs no notification.
        if (mIdle == 0 && int(mWorkers.size()) < mMaxWorkers)
        {
            mWorkers.emplace_back(&DecodeAhead::Work, this);
            return;
        }
    }
    mQueued.notify_one();
}

// True means that the decode was carried out for this request; the image is whatever DecodeTexture
// gave, null included.
bool DecodeAhead::Take(const std::string& path, uint32_t compose, PixelFormat format,
                       std::unique_ptr<ImageLib::Image>* image)
{
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    std::unique_lock<std::mutex> lock(mLock);
    auto found = mEntries.find(path);
    if (found == mEntries.end())
        return false;
    const std::shared_ptr<Entry> entry = found->second;
    if (entry->compose != compose || entry->format != textureFormat)
    {
        // Its worker, if one has started, finds the entry gone and drops the decode.
        mEntries.erase(found);
        return false;
    }
    if (entry->state == State::Queued)
    {
        // Not started yet: decoded here rather than waited for; the worker skips it.
        mEntries.erase(found);
        entry->state = State::Running;
        lock.unlock();
        image->reset(ImageService::DecodeTexture(path, compose, format));
        return true;
    }
    mDone.wait(lock, [&] { return entry->state == State::Done || mEntries.count(path) == 0; });
    auto still = mEntries.find(path);
    // Forget may have run during the wait, and the path may have been asked for again; only the
    // entry waited for counts.
    if (still == mEntries.end() || still->second != entry)
        return false;
    *image = std::move(entry->image);
    mEntries.erase(still);
    return true;
}

void DecodeAhead::Forget()
{
    // Swapped out so that the decoded images are freed after the lock is released.
    std::map<std::string, std::shared_ptr<Entry>> dropped;
    {
        std::lock_guard<std::mutex> guard(mLock);
        dropped.swap(mEntries);
        mQueue.clear();
    }
    mDone.notify_all();
}

size_t DecodeAhead::Pending()
{
    std::lock_guard<std::mutex> guard(mLock);
    return mEntries.size();
}

void DecodeAhead::Work()
{
    const ThreadSignalStack signalStack;
    std::unique_lock<std::mutex> lock(mLock);
    while (!mStopping)
    {
        if (mQueue.empty())
        {
            ++mIdle;
            mQueued.wait(lock, [this] { return mStopping || !mQueue.empty(); });
            --mIdle;
            continue;
        }
        const std::string path = std::move(mQueue.front());
        mQueue.pop_front();
        auto found = mEntries.find(path);
        // Leftover queue items end here: the entry was taken or forgotten, or a second item for
        // the same path finds it already started.
        if (found == mEntries.end() || found->second->state != State::Queued)
            continue;
        const std::shared_ptr<Entry> entry = found->second;
        entry->state = State::Running;
        lock.unlock();
        std::unique_ptr<ImageLib::Image> decoded(
            ImageService::DecodeTexture(path, entry->compose, PixelFormat(entry->format)));
        lock.lock();
        auto still = mEntries.find(path);
        if (still != mEntries.end() && still->second == entry)
            entry->image = std::move(decoded);
        // Set even for a dropped entry, so that a Take still waiting on it wakes although its path
        // is in the map again under a new entry.
        entry->state = State::Done;
        mDone.notify_all();
        if (decoded != nullptr)
        {
            // Forgotten while it ran: freed outside the lock.
            lock.unlock();
            decoded.reset();
            lock.lock();
        }
    }
}

} // namespace Vask

/*
 * Keeps byte vectors in one mutex-guarded list, so that storage given up by one ring can serve a
 * later one. Requests take the first fit from the front and returned vectors join the back, while
 * the constructor and destructor switch the flag that callers test before using the pool.
 */
#include "content/BufferPool.h"

namespace Vask::DiffArchive
{

std::atomic<bool> gUsingBufferPool{false};

BufferPool::BufferPool()
{
    for (size_t i = 0; i < kInitialCount; ++i)
        mBuffers.emplace_back(kInitialSize, 0);
    gUsingBufferPool = true;
}

BufferPool::~BufferPool()
{
    // The flag drops before the list is emptied, so storage released later is freed by its owner.
    gUsingBufferPool = false;
    std::lock_guard<std::mutex> guard(mLock);
    mBuffers.clear();
}

BufferPool& BufferPool::Instance()
{
    static BufferPool pool;
    return pool;
}

ByteVector BufferPool::GetBuffer(size_t size)
{
    std::lock_guard<std::mutex> guard(mLock);
    for (auto it = mBuffers.begin(); it != mBuffers.end(); ++it)
    {
        if (it->size() >= size)
        {
            ByteVector buffer = std::move(*it);
            mBuffers.erase(it);
            return buffer;
        }
    }
    return ByteVector(size);
}

void BufferPool::Reserve(size_t size)
{
    std::lock_guard<std::mutex> guard(mLock);
    for (const ByteVector& buffer : mBuffers)
    {
        if (buffer.size() >= size)
            return;
    }
    mBuffers.emplace_front(size);
}

void BufferPool::GiveBack(ByteVector&& buffer)
{
    std::lock_guard<std::mutex> guard(mLock);
    mBuffers.push_back(std::move(buffer));
}

size_t BufferPool::Count() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBuffers.size();
}

} // namespace Vask::DiffArchive

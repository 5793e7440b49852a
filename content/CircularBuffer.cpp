#include "content/CircularBuffer.h"

#include <algorithm>
#include <cstring>

namespace Vask::DiffArchive
{

namespace
{

ByteVector TakeStorage(size_t size)
{
    if (gUsingBufferPool)
        return BufferPool::Instance().GetBuffer(size);
    return ByteVector(size, 0);
}

void GiveStorageBack(ByteVector&& storage)
{
    if (gUsingBufferPool && !storage.empty())
        BufferPool::Instance().GiveBack(std::move(storage));
}

} // namespace

CircularBuffer::CircularBuffer(int size)
{
    // Make sure the pool is in service before the first ring asks for storage.
    BufferPool::Instance();
    mStorage = TakeStorage(static_cast<size_t>(size < 1 ? kDefaultSize : size));
}

CircularBuffer::~CircularBuffer()
{
    GiveStorageBack(std::move(mStorage));
}

void CircularBuffer::WriteData(const unsigned char* data, size_t count)
{
    if (count == 0)
        return;
    if (Held() + count >= Capacity())
        MoveToStorage(2 * (Capacity() + count) + 1);
    size_t first = std::min(count, Capacity() - mWrite);
    std::memcpy(mStorage.data() + mWrite, data, first);
    std::memcpy(mStorage.data(), data + first, count - first);
    mWrite = (mWrite + count) % Capacity();
}

void CircularBuffer::PeekData(unsigned char* buffer, size_t count) const
{
    size_t first = std::min(count, Capacity() - mRead);
    std::memcpy(buffer, mStorage.data() + mRead, first);
    std::memcpy(buffer + first, mStorage.data(), count - first);
}

void CircularBuffer::Discard(size_t count)
{
    mRead = (mRead + std::min(count, Held())) % Capacity();
}

void CircularBuffer::AlignBuffer() const
{
    if (mRead != 0)
        MoveToStorage(Capacity());
}

void CircularBuffer::MoveToStorage(size_t size) const
{
    // A pooled vector (which may be larger) keeps its pages from earlier rings: growing reuses
    // them instead of reallocating and zero-filling fresh memory.
    size_t held = Held();
    ByteVector fresh = TakeStorage(size);
    PeekData(fresh.data(), held);
    ByteVector old = std::move(mStorage);
    mStorage = std::move(fresh);
    GiveStorageBack(std::move(old));
    mRead = 0;
    mWrite = held;
}

} // namespace Vask::DiffArchive

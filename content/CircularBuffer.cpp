/*
 * Queues bytes in a ring that draws its storage from the pool and grows by moving to a larger
 * vector. Writers copy in with WriteData, or fill the area from WriteSpace and then call
 * CommitWrite; readers copy out with PeekData and Discard, or borrow bytes with ReadSpan. A move
 * makes pointers and spans handed out earlier stale.
 */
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
    // Growing at equality keeps one byte free, so a full ring never looks empty: 1000 held plus 24
    // new in 1024 bytes asks for 2 * (1024 + 24) + 1 = 2097.
    if (Held() + count >= Capacity())
        MoveToStorage(2 * (Capacity() + count) + 1);
    size_t first = std::min(count, Capacity() - mWrite);
    std::memcpy(mStorage.data() + mWrite, data, first);
    std::memcpy(mStorage.data(), data + first, count - first);
    mWrite = (mWrite + count) % Capacity();
}

void CircularBuffer::PeekData(unsigned char* buffer, size_t count) const
{
    if (count == 0)
        return;
    size_t first = std::min(count, Capacity() - mRead);
    std::memcpy(buffer, mStorage.data() + mRead, first);
    std::memcpy(buffer + first, mStorage.data(), count - first);
}

void CircularBuffer::Discard(size_t count)
{
    if (count == 0)
        return;
    // A count above what is held is clamped, so mRead never passes mWrite.
    mRead = (mRead + std::min(count, Held())) % Capacity();
}

unsigned char* CircularBuffer::WriteSpace(size_t count)
{
    // The returned area must be contiguous, so wrapped data or a short tail forces a move to
    // offset 0.
    if (Held() + count >= Capacity())
        MoveToStorage(2 * (Capacity() + count) + 1);
    else if (mWrite < mRead || Capacity() - mWrite < count)
        MoveToStorage(Capacity());
    return mStorage.data() + mWrite;
}

void CircularBuffer::CommitWrite(size_t count)
{
    mWrite = (mWrite + count) % Capacity();
}

bool CircularBuffer::ReadSpan(size_t count, std::span<const unsigned char>* span)
{
    if (count > Held())
        return false;
    if (count == 0)
    {
        *span = {};
        return true;
    }
    // With capacity 1024 and mRead at 1000, 24 bytes lie in one piece but 25 need the move.
    if (Capacity() - mRead < count)
        AlignBuffer();
    *span = {mStorage.data() + mRead, count};
    Discard(count);
    return true;
}

ByteVector CircularBuffer::ReleaseStorage()
{
    ByteVector storage = std::move(mStorage);
    mStorage = ByteVector();
    mRead = 0;
    mWrite = 0;
    return storage;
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
    // The copy needs the old storage and the old mRead, so both are replaced only afterwards.
    PeekData(fresh.data(), held);
    ByteVector old = std::move(mStorage);
    mStorage = std::move(fresh);
    GiveStorageBack(std::move(old));
    mRead = 0;
    mWrite = held;
}

} // namespace Vask::DiffArchive

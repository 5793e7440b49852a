#pragma once

#include "content/BufferPool.h"

#include <cstddef>
#include <span>

namespace Vask::DiffArchive
{

// A growable ring of bytes whose storage comes from the process-wide buffer pool. Read and write
// positions are equal only when the ring is empty: a write that would fill it grows it first.
class CircularBuffer
{
  public:
    static constexpr int kDefaultSize = 1024;

    // A size below 1 means kDefaultSize.
    explicit CircularBuffer(int size = kDefaultSize);
    virtual ~CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    // Appends the bytes, growing the ring to at least 2 x (capacity + count) + 1 bytes (a larger
    // pooled vector is taken whole) when held + count would reach the capacity.
    void WriteData(const unsigned char* data, size_t count);
    // Copies `count` held bytes from the read position without consuming them; the caller never
    // asks for more than Held().
    void PeekData(unsigned char* buffer, size_t count) const;
    // Consumes `count` held bytes (at most Held()).
    void Discard(size_t count);
    // Moves the held bytes to the start of fresh storage.
    void AlignBuffer() const;

    // Room for `count` bytes written in place: answers where they go, `count` contiguous bytes at
    // the write position, growing or aligning the ring first as WriteData would. Nothing is held
    // until CommitWrite.
    unsigned char* WriteSpace(size_t count);
    // Holds the first `count` bytes (at most the WriteSpace asked for) written at WriteSpace.
    void CommitWrite(size_t count);
    // Consumes `count` held bytes and points `span` at them, contiguous (the ring is aligned
    // first when they wrap); false, consuming nothing, when fewer are held. The bytes stay where
    // they are until the next write or alignment.
    bool ReadSpan(size_t count, std::span<const unsigned char>* span);
    // Hands the storage over, bytes and all, and leaves the ring without storage (holding
    // nothing) until the next write.
    ByteVector ReleaseStorage();

    size_t Held() const { return Capacity() == 0 ? 0 : (mWrite + Capacity() - mRead) % Capacity(); }
    size_t Capacity() const { return mStorage.size(); }

  private:
    // Moves the held bytes to the start of a pool vector of at least `size` bytes.
    void MoveToStorage(size_t size) const;

    mutable ByteVector mStorage;
    mutable size_t mRead = 0;
    mutable size_t mWrite = 0;
};

} // namespace Vask::DiffArchive

#pragma once

#include <atomic>
#include <list>
#include <mutex>
#include <vector>

namespace Vask::DiffArchive
{

using ByteVector = std::vector<unsigned char>;

// Set while the process-wide pool exists; ring buffers then take and give back their storage
// through it.
extern std::atomic<bool> gUsingBufferPool;

// Byte vectors kept for reuse by the ring buffers of the archive reader. The process-wide pool
// starts with kInitialCount zero-filled vectors of kInitialSize bytes; vectors given back stay
// in it until the process ends.
class BufferPool
{
  public:
    static constexpr size_t kInitialCount = 256;
    static constexpr size_t kInitialSize = 1024;

    BufferPool();
    ~BufferPool();
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // The process-wide pool, made on first use.
    static BufferPool& Instance();

    // Takes out the first pooled vector (in list order) of at least `size` bytes, with whatever
    // it holds; a new zero-filled vector of exactly `size` bytes when none is large enough.
    ByteVector GetBuffer(size_t size);
    // Appends the vector to the end of the list.
    void GiveBack(ByteVector&& buffer);
    size_t Count() const;

  private:
    mutable std::mutex mLock;
    std::list<ByteVector> mBuffers;
};

} // namespace Vask::DiffArchive

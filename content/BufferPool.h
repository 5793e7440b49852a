#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Vask::DiffArchive
{

// Leaves new elements uninitialised: a ring's storage is written before it is read, so
// zero-filling it first would only cost time and page faults.
template <typename T> struct UninitialisedAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using ByteVector = std::vector<unsigned char, UninitialisedAllocator<unsigned char>>;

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
    // it holds; a new vector of exactly `size` bytes, not zero-filled, when none is large enough.
    ByteVector GetBuffer(size_t size);
    // Makes sure a vector of at least `size` bytes is pooled: when none is, a new one (not
    // zero-filled, so its untouched pages cost no memory) goes to the front of the list, where
    // the next request of at most `size` bytes takes it.
    void Reserve(size_t size);
    // Appends the vector to the end of the list.
    void GiveBack(ByteVector&& buffer);
    size_t Count() const;

  private:
    mutable std::mutex mLock;
    std::list<ByteVector> mBuffers;
};

} // namespace Vask::DiffArchive

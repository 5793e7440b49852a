#pragma once

#include <atomic>
#include <cstdint>

namespace Vask
{

// Intrusive reference count. A new object has no references; the first smart pointer that
// takes it raises the count to 1, and the release that brings it below 1 deletes it.
class RefCount
{
  public:
    RefCount() = default;
    RefCount(const RefCount&) : mRefCount(0) {}
    RefCount& operator=(const RefCount&) { return *this; }
    virtual ~RefCount() = default;

    const RefCount* CreateRef() const
    {
        mRefCount.fetch_add(1, std::memory_order_relaxed);
        return this;
    }

    void Release() const
    {
        if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1)
            delete this;
    }

    // Drops a reference taken with CreateRef but never deletes: for a holder that hands the
    // object on to an owner that takes a reference of its own.
    void ReleaseKeep() const { mRefCount.fetch_sub(1, std::memory_order_acq_rel); }

    int32_t GetRefCount() const { return mRefCount.load(std::memory_order_acquire); }

  private:
    mutable std::atomic<int32_t> mRefCount{0};
};

} // namespace Vask

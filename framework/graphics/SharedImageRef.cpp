/*
 * Counts handles on shared-image records. Binding to a record adds one to its count; Release,
 * which the destructor and every rebinding go through, takes it back and raises the record's clean
 * flag when the count reaches zero. Nothing here frees a record or the image it holds.
 */
#include "framework/graphics/SharedImageRef.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/SharedImage.h"

namespace Vask
{

SharedImageRef::SharedImageRef(SharedImage* record) : mSharedImage(record)
{
    if (mSharedImage != nullptr)
        mSharedImage->mRefCount.fetch_add(1, std::memory_order_relaxed);
}

SharedImageRef::SharedImageRef(const SharedImageRef& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage != nullptr)
        mSharedImage->mRefCount.fetch_add(1, std::memory_order_relaxed);
}

SharedImageRef::~SharedImageRef()
{
    Release();
}

void SharedImageRef::Release()
{
    if (mOwnsUnshared)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    if (mSharedImage != nullptr)
    {
        // fetch_sub returns the count before the subtraction, so 1 means this was the last handle.
        // The acquire-release order makes what other threads did before dropping their handles
        // visible to the one that raises the flag.
        if (mSharedImage->mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1 &&
            mSharedImage->mCleanFlag != nullptr)
            mSharedImage->mCleanFlag->store(true, std::memory_order_release);
        mSharedImage = nullptr;
    }
}

SharedImageRef& SharedImageRef::operator=(const SharedImageRef& other)
{
    if (this == &other)
        return *this;
    SharedImage* record = other.mSharedImage;
    // Count the new record first, in case releasing ours drops the last reference to it.
    if (record != nullptr)
        record->mRefCount.fetch_add(1, std::memory_order_relaxed);
    Release();
    mSharedImage = record;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(SharedImage* record)
{
    // Counting before Release means that assigning the record already held takes its count from 1
    // to 2 and back to 1, never through zero, so the clean flag is not raised.
    if (record != nullptr)
        record->mRefCount.fetch_add(1, std::memory_order_relaxed);
    Release();
    mSharedImage = record;
    return *this;
}

SharedImageRef& SharedImageRef::operator=(MemoryImage* image)
{
    Release();
    mUnsharedImage = image;
    return *this;
}

SharedImageRef::operator MemoryImage*() const
{
    if (mUnsharedImage != nullptr)
        return mUnsharedImage;
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

MemoryImage* SharedImageRef::operator->() const
{
    return static_cast<MemoryImage*>(*this);
}

SharedImageRef::operator Image*() const
{
    return static_cast<MemoryImage*>(*this);
}

SharedImageRef::operator DDImage*() const
{
    return mSharedImage != nullptr ? mSharedImage->mImage : nullptr;
}

} // namespace Vask

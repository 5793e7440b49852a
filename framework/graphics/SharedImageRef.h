#pragma once

namespace Vask
{

class DDImage;
class Image;
class MemoryImage;
struct SharedImage;

// A counted handle to a shared-image record, or the holder of a plain image outside the table.
// When the last handle to a record lets go, the record's cache is flagged for its next
// ImageCache::Clean, which frees it.
class SharedImageRef
{
  public:
    SharedImageRef() = default;
    SharedImageRef(SharedImage* record);
    // Shares the other's record, and its unshared image without owning it.
    SharedImageRef(const SharedImageRef& other);
    ~SharedImageRef();

    // Drops the record reference and forgets (or, when owned, deletes) the unshared image.
    void Release();

    // Takes the other's record only: an unshared image is not carried over.
    SharedImageRef& operator=(const SharedImageRef& other);
    SharedImageRef& operator=(SharedImage* record);
    SharedImageRef& operator=(MemoryImage* image);

    // The unshared image when there is one, else the record's image, else null.
    operator MemoryImage*() const;
    MemoryImage* operator->() const;
    operator Image*() const;
    // The record's image only.
    operator DDImage*() const;

    SharedImage* mSharedImage = nullptr;
    MemoryImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};

} // namespace Vask

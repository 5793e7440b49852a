#pragma once

#include <atomic>

namespace Vask
{

class DDImage;

// One record of an image cache. The cache owns mImage (null until the first request has loaded
// it, and for good when that load failed).
struct SharedImage
{
    DDImage* mImage = nullptr;
    std::atomic<int> mRefCount{0};
    // Set while the request that created the record loads its image; guarded by the table's
    // load mutex.
    bool mLoading = false;
    // Raised when the last reference goes, so the owning cache's next clean-up frees the record;
    // null for a record outside any cache.
    std::atomic<bool>* mCleanFlag = nullptr;
};

} // namespace Vask

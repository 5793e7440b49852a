#pragma once

#include <atomic>

namespace Vask
{

class DDImage;

// One record of the application's shared-image table. The table owns mImage (null until the
// first request has loaded it, and for good when that load failed).
struct SharedImage
{
    DDImage* mImage = nullptr;
    std::atomic<int> mRefCount{0};
    // Set while the request that created the record loads its image; guarded by the table's
    // load mutex.
    bool mLoading = false;
};

} // namespace Vask

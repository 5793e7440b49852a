/*
 * Keeps one record per path and variant and hands out counted handles to it. The first request
 * inserts the record marked as loading, loads the image with the map unlocked, then publishes it
 * and wakes the threads waiting for it. Where both locks are needed, GraphicsCritSect is taken
 * before mLoadMutex, and new code must keep that order. Clean later frees records whose count has
 * reached 0.
 */
#include "framework/graphics/ImageCache.h"

#include "framework/core/AutoCrit.h"
#include "framework/core/CritSect.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DecodeAhead.h"
#include "framework/graphics/ImageService.h"

#include <cstdio>

namespace Vask
{

void ImageCache::Clear()
{
    AutoCrit lock(GraphicsCritSect);
    // A sub-image's record is dropped without deleting the image.
    for (auto& [key, record] : mSharedImageMap)
        if (record.mImage != nullptr && !record.mImage->mIsSubImage)
            delete record.mImage;
    mSharedImageMap.clear();
}

DDImage* ImageCache::LoadImage(const std::string& path, PixelFormat format)
{
    if (mService == nullptr)
    {
        std::printf("ImageCache::LoadImage - no image loader for %s\n", path.c_str());
        return nullptr;
    }
    return mService->LoadImage(path, format);
}

SharedImageRef ImageCache::SetSharedImage(const std::string& path, const std::string& variant, DDImage* image,
                                          bool* isNew)
{
    SharedImageRef result;
    bool inserted = false;
    {
        AutoCrit lock(GraphicsCritSect);
        auto [it, created] = mSharedImageMap.try_emplace({StringToUpper(path), StringToUpper(variant)});
        inserted = created;
        // An existing record keeps the image it has, and the one passed in is not taken over;
        // isNew is how the caller learns which happened.
        if (inserted)
        {
            it->second.mImage = image;
            it->second.mCleanFlag = &mCleanSharedImages;
        }
        // The handle is taken while the map is still locked, so Clean cannot find the new record
        // unreferenced and erase it first.
        result = &it->second;
    }
    if (isNew != nullptr)
        *isNew = inserted;
    return result;
}

SharedImageRef ImageCache::GetSharedImage(const std::string& path, PixelFormat format,
                                          const std::string& variant, bool* isNew)
{
    SharedImageRef result;
    SharedImage* record = nullptr;
    const char* keyPath = nullptr;
    bool inserted = false;
    bool waitForLoad = false;
    {
        AutoCrit lock(GraphicsCritSect);
        auto [it, created] = mSharedImageMap.try_emplace({StringToUpper(path), StringToUpper(variant)});
        inserted = created;
        // Map nodes do not move when other keys are inserted, so record and keyPath stay usable
        // after the lock is released; result keeps the record from being cleaned meanwhile.
        record = &it->second;
        keyPath = it->first.first.c_str();
        result = record;
        std::lock_guard<std::mutex> loadLock(mLoadMutex);
        if (inserted)
        {
            // Set before the map is unlocked, so a second thread asking for the same key sees a
            // load in progress and not a finished record without an image.
            record->mLoading = true;
            record->mCleanFlag = &mCleanSharedImages;
        }
        else
            waitForLoad = record->mLoading;
    }
    if (isNew != nullptr)
        *isNew = inserted;

    if (inserted)
    {
        DDImage* image = nullptr;
        if (!path.empty() && path[0] == '!')
            image = mService != nullptr ? mService->NewEmptyImage() : nullptr;
        else
        {
            // Runs without the locks taken above, so requests for other keys can go on during a
            // slow load. A failed load leaves a record with a null image, which later requests
            // receive without another attempt until Clean removes it.
            image = LoadImage(path, format);
            if (image == nullptr)
                std::printf("ERROR Image not loaded: %s\n", path.c_str());
            else
                image->mFilePath = keyPath;
        }
        {
            // Under the graphics lock too: a caller that holds it reads the record without waiting.
            AutoCrit lock(GraphicsCritSect);
            std::lock_guard<std::mutex> loadLock(mLoadMutex);
            // The image is stored before mLoading is cleared, both under mLoadMutex, so a woken
            // waiter finds it in place.
            record->mImage = image;
            record->mLoading = false;
        }
        // One condition variable serves all records, so every waiter is woken and tests its own
        // record again.
        mLoaded.notify_all();
    }
    else if (waitForLoad)
    {
        // The loading thread makes its texture under the graphics lock: a caller that holds it
        // cannot wait, and gets the record whose image appears once the load is done.
        if (!GraphicsCritSect.HeldByCurrentThread())
        {
            std::unique_lock<std::mutex> loadLock(mLoadMutex);
            mLoaded.wait(loadLock, [record] { return !record->mLoading; });
        }
    }
    return result;
}

void ImageCache::LoadComing(const std::string& path, PixelFormat format, const std::string& variant,
                            uint32_t compose)
{
    // Such paths name no file to decode.
    if (path.empty() || path[0] == '!')
        return;
    {
        AutoCrit lock(GraphicsCritSect);
        if (mSharedImageMap.count({StringToUpper(path), StringToUpper(variant)}) != 0)
            return;
    }
    DecodeAhead::Shared().Ask(path, compose, format);
}

void ImageCache::Clean()
{
    AutoCrit lock(GraphicsCritSect);
    // Cleared before the walk, so a count that drops to 0 during it is seen by the next pass.
    if (!mCleanSharedImages.exchange(false, std::memory_order_acq_rel))
        return;
    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
    {
        SharedImage& record = it->second;
        bool loading = false;
        {
            std::lock_guard<std::mutex> loadLock(mLoadMutex);
            loading = record.mLoading;
        }
        // A record being loaded is kept even at count 0, because the loading thread still writes
        // through its pointer.
        if (record.mRefCount.load(std::memory_order_acquire) == 0 && !loading)
        {
            if (record.mImage != nullptr && !record.mImage->mIsSubImage)
                delete record.mImage;
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = mSharedImageMap.erase(it);
        }
        else
            ++it;
    }
}

} // namespace Vask

#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/SharedImage.h"
#include "framework/graphics/SharedImageRef.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Vask
{

class DDImage;
class ImageService;

// The shared images of the process, keyed by path and variant ignoring letter case. The first
// request for a key loads the image through the image service; later ones get the same record,
// waiting while another thread still loads it. A record lives until no handle refers to it and
// the next Clean runs. The map is guarded by GraphicsCritSect.
class ImageCache
{
  public:
    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    ~ImageCache() { Clear(); }

    // Frees every record and its image (sub-images are not deleted), referenced or not: for the
    // end of the cache's use, while the GL context of its textures is still current.
    void Clear();

    // The service images load through (not owned); without one nothing loads.
    void SetImageService(ImageService* service) { mService = service; }
    ImageService* GetImageService() const { return mService; }

    // A new image owned by the caller, loaded by the service; null when nothing loads.
    DDImage* LoadImage(const std::string& path, PixelFormat format);
    // Stores image (the cache then owns it) only when the call creates the record. isNew (may
    // be null) tells whether it did.
    SharedImageRef SetSharedImage(const std::string& path, const std::string& variant, DDImage* image,
                                  bool* isNew);
    // The record of (path, variant); the first request loads it (a path starting with '!' gets
    // an empty image).
    SharedImageRef GetSharedImage(const std::string& path, PixelFormat format, const std::string& variant,
                                  bool* isNew);
    // Hints that GetSharedImage(path, format, variant) comes soon, with compose as
    // ImageLib::gAlphaComposeColor: a key not in the cache has its file decoded ahead
    // (DecodeAhead).
    void LoadComing(const std::string& path, PixelFormat format, const std::string& variant,
                    uint32_t compose);
    // Frees the records that no handle refers to any more, when a reference has gone since the
    // last clean-up.
    void Clean();

    // Keys are the upper-case path and variant.
    std::map<std::pair<std::string, std::string>, SharedImage> mSharedImageMap;
    // A reference count dropped to 0 since the last clean-up.
    std::atomic<bool> mCleanSharedImages{false};

  private:
    ImageService* mService = nullptr;
    // Waits for a shared image that another thread is still loading.
    std::mutex mLoadMutex;
    std::condition_variable mLoaded;
};

} // namespace Vask

#pragma once

#include "framework/core/StringLessNoCase.h"
#include "game/Field/FieldImages.h"

#include <map>
#include <set>
#include <string>

namespace Vask
{

class Image;
class MemoryImage;

// Images loaded by file path at run time, outside the resource groups: each path is loaded once
// and every later request for it, whatever its letter case, gets the same image. The cache owns
// everything it holds and deletes it all in Clear; images handed out are invalid afterwards.
// No lock: one thread at a time.
class ImageMgr : public FieldImages
{
  public:
    ImageMgr() = default;
    ~ImageMgr() override;
    ImageMgr(const ImageMgr&) = delete;
    ImageMgr& operator=(const ImageMgr&) = delete;

    // The image cached under path. found (may be null) is true when an image was already cached,
    // false otherwise (also when this call loads one). With load, a path without an image is
    // loaded now through the application's GetImage; a failed load leaves a null entry and is
    // tried again by the next loading request. Every request leaves an entry for the path.
    MemoryImage* GetImage(const std::string& path, bool* found, bool load) override;

    // Takes ownership of image until the next Clear; null is ignored, a repeat registers once.
    void AddDeleteImage(Image* image);

    // Deletes every image held, each once even when it is both cached and registered for
    // deletion, and empties the cache.
    void Clear();

    // Path (letter case of its first request) to its image, null when not loaded.
    std::map<std::string, MemoryImage*, StringLessNoCase> mNamedImages;
    // Further images to delete at the next Clear.
    std::set<Image*> mDeleteImages;
};

} // namespace Vask

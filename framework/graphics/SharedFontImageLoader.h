#pragma once

#include "framework/graphics/FontImageLoader.h"

namespace Vask
{

class ImageCache;

// Loads glyph sheets through an image cache as RGBA 4444 textures; each reference keeps its
// shared-image handle. Binary fonts name their sheets from the bundle's resource folder.
class SharedFontImageLoader : public FontImageLoader
{
  public:
    explicit SharedFontImageLoader(ImageCache* cache) : mCache(cache) {}

    FontImageRef GetSharedImage(const std::string& path) override;
    void SheetComing(const std::string& path) override;
    std::string GetResourceDir() override;

  private:
    ImageCache* mCache;
};

} // namespace Vask

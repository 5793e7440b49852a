/*
 * Turns sheet paths into font image references by asking the image cache for 4444 textures, and
 * yields an empty reference when there is no cache or no image.
 */
#include "framework/graphics/SharedFontImageLoader.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/ImageCache.h"
#include "framework/graphics/ImageLib.h"
#include "platform/PlatformEnvironment.h"

#include <memory>

namespace Vask
{

FontImageRef SharedFontImageLoader::GetSharedImage(const std::string& path)
{
    if (mCache == nullptr)
        return FontImageRef();
    // The handle lives on the heap so that the returned reference can carry it as an untyped
    // owner; the cache record stays counted until the last such owner goes.
    auto handle =
        std::make_shared<SharedImageRef>(mCache->GetSharedImage(path, PixelFormat_RGBA4444, "", nullptr));
    Image* image = *handle;
    if (image == nullptr)
        return FontImageRef();
    return FontImageRef(image, image->mWidth, image->mHeight, std::shared_ptr<const void>(handle));
}

void SharedFontImageLoader::SheetComing(const std::string& path)
{
    if (mCache != nullptr)
        mCache->LoadComing(path, PixelFormat_RGBA4444, "",
                           ImageLib::gAlphaComposeColor.load(std::memory_order_relaxed));
}

std::string SharedFontImageLoader::GetResourceDir()
{
    return PlatformEnvironment::BundleDir() + "/";
}

} // namespace Vask

#include "framework/graphics/SharedFontImageLoader.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/graphics/Image.h"

namespace Vask
{

FontImageRef SharedFontImageLoader::GetSharedImage(VaskAppBase* app, const std::string& path)
{
    if (app == nullptr)
        app = gVaskAppBase;
    if (app == nullptr)
        return FontImageRef();
    auto handle =
        std::make_shared<SharedImageRef>(app->GetSharedImage(path, PixelFormat_RGBA4444, "", nullptr));
    Image* image = *handle;
    if (image == nullptr)
        return FontImageRef();
    return FontImageRef(image, image->mWidth, image->mHeight, std::shared_ptr<const void>(handle));
}

std::string SharedFontImageLoader::GetResourceDir()
{
    return Vask::GetResourceDir();
}

} // namespace Vask

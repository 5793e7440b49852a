#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"

#include <string>

namespace Vask
{

class DDImage;
class Image;

// What the application object needs of the image library to load and copy images. The graphics
// library installs its implementation with VaskAppBase::SetImageService.
class AppImageService
{
  public:
    virtual ~AppImageService() = default;
    // A new image loaded from path in format (0 means RGBA 8888), or null.
    virtual DDImage* LoadImage(const std::string& path, PixelFormat format) = 0;
    // A new image with no texture and no pixels.
    virtual DDImage* NewEmptyImage() = 0;
    // A new off-screen image holding the part of source inside rect.
    virtual DDImage* CopyImage(Image* source, const TRect<int>& rect) = 0;
};

} // namespace Vask

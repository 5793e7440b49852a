#pragma once

#include "framework/graphics/MemoryImage.h"

namespace Vask
{

// The image kind made by the image loaders, the texture-file loaders, the shared-image table and
// CopyImage: a MemoryImage with nothing added.
class DDImage : public MemoryImage
{
  public:
    DDImage() = default;
    DDImage(PixelFormat format, int width, int height, void* pixels)
        : MemoryImage(format, width, height, pixels)
    {
    }
};

} // namespace Vask

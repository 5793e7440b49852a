#pragma once

#include "framework/app/AppImageService.h"

#include <cstddef>
#include <cstdint>

namespace Vask
{

class VaskAppBase;

// The application's image loader: texture files first (".txz", then ".tex"), else an image
// file decoded by ImageLib with its alpha image, premultiplied and converted to the texture
// format. Also makes empty images and copies for the application object.
class ImageService : public AppImageService
{
  public:
    DDImage* LoadImage(const std::string& path, PixelFormat format) override;
    DDImage* NewEmptyImage() override;
    DDImage* CopyImage(Image* source, const TRect<int>& rect) override;

    // Colours times alpha / 255, rounded down; alpha kept. Pixels are red, green, blue, alpha.
    static void Premultiply(uint32_t* pixels, size_t count);
    // Converts in place to format (1 unchanged; 2, 3, 4 one 16-bit word a pixel from the start
    // of the buffer). False for any other format.
    static bool ConvertPixels(uint32_t* pixels, size_t count, int format);

    // Installs the process's one instance on app, and the font image loader that loads glyph
    // sheets through app's shared-image table.
    static void Install(VaskAppBase* app);
};

} // namespace Vask

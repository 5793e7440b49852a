#pragma once

#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/TRect.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ImageLib
{
class Image;
}

namespace Vask
{

class DDImage;
class Image;

// The image loader: texture files first (".txz", then ".tex"), else an image file decoded by
// ImageLib with its alpha image, premultiplied and converted to the texture format. Also makes
// empty images and copies. Tests derive from it to count or slow down loads.
class ImageService
{
  public:
    virtual ~ImageService() = default;
    // A new image loaded from path in format (0 means RGBA 8888), or null.
    virtual DDImage* LoadImage(const std::string& path, PixelFormat format);
    // A new image with no texture and no pixels.
    virtual DDImage* NewEmptyImage();
    // A new off-screen image holding the part of source inside rect. Draws: needs a current GL
    // context.
    virtual DDImage* CopyImage(Image* source, const TRect<int>& rect);

    // A new image of decoded pixels (straight alpha, left unchanged) premultiplied and converted
    // to format (0 means RGBA 8888), or null; name is for the error message.
    static DDImage* CreateImage(const ImageLib::Image& decoded, PixelFormat format, const std::string& name);

    // Colours times alpha / 255, rounded down; alpha kept. Pixels are red, green, blue, alpha.
    static void Premultiply(uint32_t* pixels, size_t count);
    // Converts in place to format (1 unchanged; 2, 3, 4 one 16-bit word a pixel from the start
    // of the buffer). False for any other format.
    static bool ConvertPixels(uint32_t* pixels, size_t count, int format);
    // Converts pixels [start, start + count) to words [start, start + count) of the buffer;
    // ranges converted in increasing order convert the image.
    static bool ConvertPixels(uint32_t* pixels, size_t start, size_t count, int format);
    // The image file at path decoded (ImageLib::GetImage with its alpha image, compose for an
    // alpha-only file) with its pixels premultiplied and converted to format (0 means RGBA 8888)
    // row by row as they are decoded; null when the file does not decode or the format is not one
    // of the four.
    static ImageLib::Image* DecodeTexture(const std::string& path, uint32_t compose, PixelFormat format);

  private:
    // The image of the pixels, premultiplied and converted in place; the caller keeps the buffer.
    static DDImage* MakeImage(uint32_t* pixels, int width, int height, PixelFormat format,
                              const std::string& name);
};

} // namespace Vask

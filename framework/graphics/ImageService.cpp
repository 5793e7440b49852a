#include "framework/graphics/ImageService.h"

#include "framework/graphics/CopyImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/TexImageFile.h"

#include <cstdio>
#include <memory>

namespace Vask
{

void ImageService::Premultiply(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        const uint32_t r = (p & 0xFF) * a / 255;
        const uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const uint32_t b = ((p >> 16) & 0xFF) * a / 255;
        pixels[i] = r | (g << 8) | (b << 16) | (a << 24);
    }
}

bool ImageService::ConvertPixels(uint32_t* pixels, size_t count, int format)
{
    if (format == PixelFormat_RGBA8888)
        return true;
    if (format != PixelFormat_RGBA4444 && format != PixelFormat_RGBA5551 && format != PixelFormat_RGB565)
        return false;
    // Word i overlaps pixel i / 2 at most, which is already read.
    uint16_t* out = reinterpret_cast<uint16_t*>(pixels);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t r = p & 0xFF;
        const uint32_t g = (p >> 8) & 0xFF;
        const uint32_t b = (p >> 16) & 0xFF;
        const uint32_t a = p >> 24;
        uint32_t word;
        if (format == PixelFormat_RGBA4444)
            word = ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4);
        else if (format == PixelFormat_RGBA5551)
            word = ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7);
        else
            word = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        out[i] = uint16_t(word);
    }
    return true;
}

DDImage* ImageService::LoadImage(const std::string& path, PixelFormat format)
{
    if (DDImage* image = LoadCompressedTexImage(path.c_str()))
        return image;
    if (DDImage* image = LoadTexImage(path.c_str()))
        return image;
    std::unique_ptr<ImageLib::Image> decoded(ImageLib::GetImage(path, true));
    if (!decoded)
        return nullptr;
    const size_t count = size_t(decoded->mWidth) * size_t(decoded->mHeight);
    Premultiply(decoded->mBits, count);
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    if (!ConvertPixels(decoded->mBits, count, textureFormat))
    {
        printf("ImageService::LoadImage - unsupported pixel format for %s\n", path.c_str());
        return nullptr;
    }
    return new DDImage(PixelFormat(textureFormat), decoded->mWidth, decoded->mHeight, decoded->mBits);
}

DDImage* ImageService::NewEmptyImage()
{
    return new DDImage();
}

DDImage* ImageService::CopyImage(Image* source, const TRect<int>& rect)
{
    return Vask::CopyImage(source, rect);
}

} // namespace Vask

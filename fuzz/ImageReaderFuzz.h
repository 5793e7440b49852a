// The body shared by the libFuzzer targets of the ImageLib file readers.
#pragma once

#include "framework/graphics/ImageLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Reads data through `read` as an image file and touches every pixel of what comes back.
inline int FuzzImageReader(const uint8_t* data, size_t size, ImageLib::Image* (*read)(FILE*))
{
    if (size == 0)
        return 0;
    // Small images keep each run fast; the size checks are the same.
    ImageLib::gMaxImagePixels = 1 << 20;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<ImageLib::Image> image(read(file));
    fclose(file);
    if (image)
    {
        // Touch every pixel, so a short buffer shows.
        uint32_t sum = 0;
        for (size_t i = 0; i < size_t(image->mWidth) * size_t(image->mHeight); ++i)
            sum += image->mBits[i];
        (void)sum;
    }
    return 0;
}

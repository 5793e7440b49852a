// libFuzzer target for the TGA reader (header, ID field, colour map and pixels).

#include "framework/graphics/ImageLib.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Small images keep each run fast; the size checks are the same.
    ImageLib::gMaxImagePixels = 1 << 20;
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    std::unique_ptr<ImageLib::Image> image(ImageLib::ReadTGAImage(file));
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

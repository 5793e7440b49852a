// libFuzzer target for the texture-file reader, raw and zlib-compressed. The first byte picks
// the kind; the rest is the file.

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/TexImageFile.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Small images keep each run fast; the size checks are the same.
    ImageLib::gMaxImagePixels = 1 << 20;
    const bool compressed = (data[0] & 1) != 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (file == nullptr)
        return 0;
    Vask::TexImageFile::Data image;
    if (Vask::TexImageFile::Read(file, compressed, "fuzz", &image) &&
        image.mPixels.size() != size_t(image.mWidth) * size_t(image.mHeight) *
                                    size_t(Vask::TexImageFile::GetBytesPerPixel(image.mFormat)))
        __builtin_trap();
    fclose(file);
    return 0;
}

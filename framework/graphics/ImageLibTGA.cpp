/*
 * Decodes one kind of TGA picture, uncompressed 32-bit colour stored top row first, into red,
 * green, blue, alpha pixels. The header is read field by field through small helpers that report a
 * short read, so the order of the calls is the file layout itself. Skipping the id and colour map
 * then leaves the file position at the first pixel. A failed step returns null, and the path
 * version closes the file it opened on success and failure alike.
 */
#include "framework/graphics/ImageLib.h"

namespace ImageLib
{

namespace
{

bool Read8(FILE* file, uint8_t* value)
{
    return fread(value, 1, 1, file) == 1;
}

bool Read16(FILE* file, uint16_t* value)
{
    uint8_t bytes[2];
    if (fread(bytes, 1, 2, file) != 2)
        return false;
    *value = uint16_t(bytes[0] | (bytes[1] << 8));
    FixBytes(*value);
    return true;
}

bool Skip(FILE* file, long count)
{
    // Reading the bytes away, unlike seeking, notices a file that ends inside them. A count of 600
    // goes as 256, 256 and 88; a count of 0 reads nothing and succeeds.
    uint8_t scratch[256];
    while (count > 0)
    {
        const size_t chunk = count < long(sizeof(scratch)) ? size_t(count) : sizeof(scratch);
        if (fread(scratch, 1, chunk, file) != chunk)
            return false;
        count -= long(chunk);
    }
    return true;
}

} // namespace

Image* ReadTGAImage(FILE* file)
{
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t colorMapFirst = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t descriptor = 0;
    if (!Read8(file, &idLength) || !Read8(file, &colorMapType) || !Read8(file, &imageType) ||
        !Read16(file, &colorMapFirst) || !Read16(file, &colorMapLength) || !Read8(file, &colorMapEntrySize) ||
        !Read16(file, &x) || !Read16(file, &y) || !Read16(file, &width) || !Read16(file, &height) ||
        !Read8(file, &bitsPerPixel) || !Read8(file, &descriptor))
    {
        printf("ImageLib: TGA header ends early\n");
        return nullptr;
    }
    // Uncompressed true colour, 32 bits with 8 alpha bits, top row first.
    if (bitsPerPixel != 32 || descriptor != 0x28)
        return nullptr;
    // A run-length coded file (type 10) can pass the test above, and its packets would then be
    // read as plain pixels.
    if (imageType != 2)
    {
        printf("ImageLib: unsupported TGA image type %d\n", imageType);
        return nullptr;
    }
    // Entry sizes are in bits and round up to whole bytes: 15 bits take (15 + 7) / 8 = 2.
    const long colorMapBytes = colorMapType != 0 ? long(colorMapLength) * ((colorMapEntrySize + 7) / 8) : 0;
    if (!Skip(file, idLength) || !Skip(file, colorMapBytes))
    {
        printf("ImageLib: TGA file ends early\n");
        return nullptr;
    }

    uint32_t* bits = AllocatePixels(width, height, "TGA image");
    if (bits == nullptr)
        return nullptr;
    const size_t count = size_t(width) * height;
    if (fread(bits, 4, count, file) != count)
    {
        printf("ImageLib: TGA pixel data ends early\n");
        // No Image holds the buffer yet, so it is freed here.
        delete[] bits;
        return nullptr;
    }
    // Stored blue, green, red, alpha: swap to red, green, blue, alpha.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(bits);
    for (size_t i = 0; i < count; ++i, bytes += 4)
    {
        const uint8_t blue = bytes[0];
        bytes[0] = bytes[2];
        bytes[2] = blue;
    }
    return new Image(width, height, bits);
}

Image* GetTGAImage(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    Image* image = ReadTGAImage(file);
    fclose(file);
    return image;
}

} // namespace ImageLib

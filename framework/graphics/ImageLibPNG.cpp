#include "framework/graphics/ImageLib.h"

#include <png.h>

namespace ImageLib
{

namespace
{

// Reads the open file; the buffer lives outside the jump so an error can free it.
Image* ReadPNG(FILE* file, uint32_t* volatile* bitsOut, PixelFinisher* finisher)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        ReleasePixels(*bitsOut);
        *bitsOut = nullptr;
        return nullptr;
    }

    png_init_io(png, file);
#ifdef PNG_IGNORE_ADLER32
    // Each chunk's CRC is checked, so a damaged file is still refused; the zlib stream's own
    // checksum over the inflated bytes would only repeat that check.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    png_set_expand(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    // 16-bit channels would overflow a 32-bit pixel.
    png_set_strip_16(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4)
    {
        printf("ImageLib: unsupported PNG layout (%u bytes a row for width %u)\n",
               unsigned(png_get_rowbytes(png, info)), unsigned(width));
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }

    // Every row is read below (all passes of an interlaced file), so the buffer needs no zeroing.
    *bitsOut = AllocatePixels(width, height, "PNG image", false);
    if (*bitsOut == nullptr)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    uint32_t* bits = *bitsOut;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
        {
            png_bytep row = reinterpret_cast<png_bytep>(bits + size_t(y) * width);
            png_read_rows(png, &row, nullptr, 1);
            if (finisher != nullptr && passes == 1)
                finisher->Finish(bits, size_t(y) * width, width);
        }
    if (finisher != nullptr && passes > 1)
        finisher->Finish(bits, 0, size_t(width) * height);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *bitsOut = nullptr;
    return new Image(int(width), int(height), bits);
}

} // namespace

Image* GetPNGImage(const std::string& path)
{
    return GetPNGImage(path, nullptr);
}

Image* GetPNGImage(const std::string& path, PixelFinisher* finisher)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    uint32_t* volatile bits = nullptr;
    Image* image = ReadPNG(file, &bits, finisher);
    fclose(file);
    return image;
}

} // namespace ImageLib

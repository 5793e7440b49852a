/*
 * Builds small image files, byte for byte where a test needs odd ones. PNG and JPEG pixels go
 * straight to the named path through libpng and libjpeg, while GIF, TGA and texture files are
 * first assembled in a byte vector, which WriteGif or the caller passes on to WriteBytes. Two-byte
 * fields of the hand-made formats go through Put16, low byte first. Dimensions are written as
 * given, so a header can contradict its data on purpose. A path that cannot be opened raises
 * std::runtime_error.
 */
#include "ImageFixtures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace ImageFixtures
{

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One check covers both steps: a stream that failed to open stays failed, and the write then
    // does nothing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WritePng(const std::filesystem::path& path, const Png& png)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // With no error callback passed above, libpng reports a failure by jumping back to this point,
    // where setjmp then returns non-zero. The handles and the file are released before the
    // exception leaves.
    if (setjmp(png_jmpbuf(writer)))
    {
        png_destroy_write_struct(&writer, &info);
        fclose(file);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(writer, file);
    // Level 0 stores the pixel bytes as they are, which lets a test find and change one of them in
    // the file.
    if (png.compressionLevel >= 0)
        png_set_compression_level(writer, png.compressionLevel);
    png_set_IHDR(writer, info, png_uint_32(png.width), png_uint_32(png.height), png.bitDepth, png.colorType,
                 png.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The bound drops an incomplete last triple: 9 bytes give entries at 0, 3 and 6.
    for (size_t i = 0; i + 2 < png.palette.size(); i += 3)
        palette.push_back(png_color{png.palette[i], png.palette[i + 1], png.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(writer, info, palette.data(), int(palette.size()));
    // The list may be shorter than the palette; PNG treats the entries beyond it as opaque.
    if (!png.transparency.empty())
        png_set_tRNS(writer, info, png.transparency.data(), int(png.transparency.size()), nullptr);
    png_write_info(writer, info);
    // Taken from the data, so it holds for any depth and channel count: 20 bytes over 10 rows are
    // 2 bytes a row, enough for eight 2-bit samples. The height must not be zero.
    const size_t rowBytes = png.data.size() / size_t(png.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < png.height; ++y)
        rows.push_back(const_cast<png_bytep>(png.data.data() + size_t(y) * rowBytes));
    // The rows point into png.data without a copy. Given the whole image at once, libpng makes the
    // interlace passes itself.
    png_write_image(writer, rows.data());
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    fclose(file);
}

Png RgbaPng(int width, int height, const std::vector<uint32_t>& pixels)
{
    Png png{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    png.data.reserve(pixels.size() * 4);
    // Shifting takes the low byte first whatever the machine's byte order: 0x04030201 gives 1, 2,
    // 3, 4 as red, green, blue, alpha.
    for (uint32_t p : pixels)
        for (int k = 0; k < 4; ++k)
            png.data.push_back(uint8_t(p >> (8 * k)));
    return png;
}

void WriteJpeg(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // an error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and sampling factors
    // come after, or this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling: flat 8 x 8 blocks then decode almost exactly.
    for (int c = 0; c < cinfo.num_components; ++c)
    {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 16, row 2 starts
    // at byte 2 * 16 * 3 = 96.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fclose(file);
}

namespace
{

void Put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

// The smallest count of bits, at least 1, whose power of two holds the entries: 2 gives 1, 8 gives
// 3, 9 gives 4.
int PaletteBits(size_t entries)
{
    int bits = 1;
    while ((size_t(1) << bits) < entries)
        ++bits;
    return bits;
}

} // namespace

std::vector<uint8_t> EncodeGif(const Gif& gif)
{
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    const size_t entries = gif.palette.size() / 3;
    const int paletteBits = entries > 0 ? PaletteBits(entries) : 1;
    // The high bit says that a colour table follows and the low three bits hold its bits less one:
    // 8 entries give 0x82.
    const uint8_t tableFlags = uint8_t(entries > 0 ? 0x80 | (paletteBits - 1) : 0);
    Put16(out, gif.width);
    Put16(out, gif.height);
    out.push_back(gif.localPalette ? 0 : tableFlags);
    out.push_back(0);
    out.push_back(0);
    auto putPalette = [&]
    {
        // The header can only state a power of two, so a shorter palette is filled up with zeros:
        // 3 entries become 4, 9 bytes and 3 zeros.
        for (size_t i = 0; i < (size_t(1) << paletteBits) * 3; ++i)
            out.push_back(i < gif.palette.size() ? gif.palette[i] : 0);
    };
    if (!gif.localPalette && entries > 0)
        putPalette();
    // A comment extension first, which the reader skips.
    out.insert(out.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    // The graphic control extension applies to the image after it, so it precedes the image
    // descriptor.
    if (gif.transparentIndex >= 0)
        out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, uint8_t(gif.transparentIndex), 0});
    out.push_back(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, gif.width);
    Put16(out, gif.height);
    out.push_back(uint8_t((gif.localPalette ? tableFlags : 0) | (gif.interlaced ? 0x40 : 0)));
    if (gif.localPalette)
        putPalette();

    // GIF's LZW data starts at 2 bits even for two colours. A size set by the test is written
    // unchecked, so that invalid files can be made.
    const int minCodeSize = gif.minCodeSize > 0 ? gif.minCodeSize : std::max(2, paletteBits);
    out.push_back(uint8_t(minCodeSize));
    // Codes of minCodeSize + 1 bits: a clear code before the table would grow.
    const int codeSize = minCodeSize + 1;
    // The two codes after the palette indexes are reserved: with a minimum size of 3, clear is 8,
    // end is 9 and the first free code 10.
    const int clear = 1 << minCodeSize;
    std::vector<uint8_t> data;
    uint32_t accumulator = 0;
    int bitCount = 0;
    // Codes are packed from the low bit up, and whole bytes move out. With 4-bit codes, 8 and then
    // 1 make the byte 0x18.
    auto emit = [&](int code)
    {
        accumulator |= uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8)
        {
            data.push_back(uint8_t(accumulator & 0xFF));
            accumulator >>= 8;
            bitCount -= 8;
        }
    };
    std::vector<uint8_t> ordered;
    if (!gif.interlaced)
        ordered = gif.indexes;
    else
    {
        // The four interlace passes. A height of 3 sends row 0, nothing in the second pass, then
        // row 2 and row 1.
        static const int start[4] = {0, 4, 2, 1};
        static const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < gif.height; y += step[pass])
                ordered.insert(ordered.end(), gif.indexes.begin() + y * gif.width,
                               gif.indexes.begin() + (y + 1) * gif.width);
    }
    // After a clear the first code adds no entry; each later one adds one. Clear again before
    // the next free code would need another bit.
    const int room = (1 << codeSize) - (clear + 2);
    // With eight colours room is 16 - 10 = 6: six indexes go out between clear codes, adding the
    // entries 10 to 14.
    int sinceClear = 0;
    emit(clear);
    for (uint8_t index : ordered)
    {
        if (sinceClear >= room)
        {
            emit(clear);
            sinceClear = 0;
        }
        emit(index);
        ++sinceClear;
    }
    emit(clear + 1);
    if (bitCount > 0)
        data.push_back(uint8_t(accumulator & 0xFF));
    // The cut is made before the split into blocks, so the block lengths still match the data that
    // is left.
    if (data.size() > gif.truncateDataAt)
        data.resize(gif.truncateDataAt);
    // Image data goes in blocks of at most 255 bytes, each after its length: 600 bytes become 255,
    // 255 and 90.
    for (size_t pos = 0; pos < data.size(); pos += 255)
    {
        const size_t n = std::min<size_t>(255, data.size() - pos);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(pos), data.begin() + long(pos + n));
    }
    // A file meant to be cut gets neither the closing empty block nor the trailer, so it ends
    // inside its image data.
    if (gif.truncateDataAt == SIZE_MAX)
    {
        out.push_back(0);
        out.push_back(';');
    }
    return out;
}

void WriteGif(const std::filesystem::path& path, const Gif& gif)
{
    WriteBytes(path, EncodeGif(gif));
}

std::vector<uint8_t> EncodeTga(int width, int height, const std::vector<uint32_t>& pixels, int bitsPerPixel,
                               int descriptor, const std::string& id, int imageType)
{
    std::vector<uint8_t> out;
    // The length has one byte, so an id can be at most 255 characters long.
    out.push_back(uint8_t(id.size()));
    out.push_back(0);
    out.push_back(uint8_t(imageType));
    Put16(out, 0);
    Put16(out, 0);
    out.push_back(0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(uint8_t(bitsPerPixel));
    out.push_back(uint8_t(descriptor));
    out.insert(out.end(), id.begin(), id.end());
    // Four bytes a pixel, uncompressed, whatever bitsPerPixel, descriptor and imageType say: those
    // change only the header. 0x04030201 is stored as 3, 2, 1, 4.
    for (uint32_t p : pixels)
    {
        out.push_back(uint8_t(p >> 16));
        out.push_back(uint8_t(p >> 8));
        out.push_back(uint8_t(p));
        out.push_back(uint8_t(p >> 24));
    }
    return out;
}

std::vector<uint8_t> EncodeTex(int format, int width, int height, const std::vector<uint8_t>& data,
                               bool compressed)
{
    std::vector<uint8_t> out;
    Put16(out, 0x0A75);
    Put16(out, width);
    Put16(out, height);
    Put16(out, format);
    if (!compressed)
    {
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
    // compressBound gives the worst case for the buffer; compress2 then replaces size with the
    // true length, and only that much is appended.
    uLongf size = compressBound(uLong(data.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, data.data(), uLong(data.size()), 9) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.insert(out.end(), packed.begin(), packed.begin() + long(size));
    return out;
}

} // namespace ImageFixtures

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writers of small image files for the decoder tests: PNG and JPEG through libpng and libjpeg,
// GIF, TGA and texture files by hand.
namespace ImageFixtures
{

// A pixel as the decoders deliver it: red in the low byte, alpha in the high one.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

struct Png
{
    int width = 0;
    int height = 0;
    int colorType = 0; // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> data;         // rows in the PNG's own sample layout (16-bit samples big-endian)
    std::vector<uint8_t> palette;      // r, g, b triples
    std::vector<uint8_t> transparency; // tRNS alpha per palette entry
    int compressionLevel = -1;         // zlib's level, 0 (stored) to 9; -1 the library's default
};
void WritePng(const std::filesystem::path& path, const Png& png);
// An 8-bit RGBA PNG of width x height pixels as Rgba() makes them, row after row.
Png RgbaPng(int width, int height, const std::vector<uint32_t>& pixels);

// Quality 100, RGB input.
void WriteJpeg(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb);

struct Gif
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> palette; // r, g, b triples; a power of two entries from 2 to 256
    bool localPalette = false;
    std::vector<uint8_t> indexes; // width x height, row after row in display order
    bool interlaced = false;
    int transparentIndex = -1;
    int minCodeSize = 0;              // 0: from the palette size
    size_t truncateDataAt = SIZE_MAX; // cut the LZW data after this many bytes
};
// Encodes with a clear code often enough that the code size never grows.
std::vector<uint8_t> EncodeGif(const Gif& gif);
void WriteGif(const std::filesystem::path& path, const Gif& gif);

// Pixels given as red, green, blue, alpha; stored as the format does (blue first).
std::vector<uint8_t> EncodeTga(int width, int height, const std::vector<uint32_t>& pixels,
                               int bitsPerPixel = 32, int descriptor = 0x28, const std::string& id = "",
                               int imageType = 2);

// A texture file: header then data, raw or as one zlib stream.
std::vector<uint8_t> EncodeTex(int format, int width, int height, const std::vector<uint8_t>& data,
                               bool compressed);

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace ImageFixtures

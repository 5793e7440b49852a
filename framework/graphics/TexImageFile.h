#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Vask
{

class DDImage;

// Texture files: ".tex" (raw) and ".txz" (one zlib stream) after an 8-byte header of
// little-endian 16-bit fields: magic 0x0A75, width, height, pixel format (1 to 4). The pixel data
// is in the texture's own layout and goes to the texture unchanged.
namespace TexImageFile
{

constexpr uint16_t kMagic = 0x0A75;

struct Data
{
    int mFormat = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

// Bytes per pixel of a format (4 for 1; 2 for 2, 3 and 4); -1 with a message for any other.
int GetBytesPerPixel(int format);

// Inflates the rest of the open file into out (outSize bytes): 0 when the stream ended, else a
// zlib error status (-1 for a read error). written, when given, receives the bytes inflated.
int UncompressFileToBuffer(FILE* file, char* out, int outSize, int* written = nullptr);

// Reads a whole texture file from the open file; name is for messages. False when the file is
// not a texture file, or is damaged, short or too large.
bool Read(FILE* file, bool compressed, const char* name, Data* data);

} // namespace TexImageFile

// The loaders by path: null without touching the disk when the file name has another extension
// (".txz" compared exactly, ".tex" ignoring case); a name without one gets the loader's own.
DDImage* LoadCompressedTexImage(const char* path);
DDImage* LoadTexImage(const char* path);

} // namespace Vask

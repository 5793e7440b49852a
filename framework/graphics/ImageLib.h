#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ImageLib
{

// A decoded image file: mWidth x mHeight 32-bit pixels, rows top-down. Each pixel is the bytes
// red, green, blue, alpha in memory (alpha straight, 0xFF opaque); mBits is owned (new[] or
// AllocatePixels) and given back with ReleasePixels.
class Image
{
  public:
    Image() = default;
    Image(int width, int height, uint32_t* bits) : mWidth(width), mHeight(height), mBits(bits) {}
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    uint32_t* GetBits() { return mBits; }

    int mWidth = 0;
    int mHeight = 0;
    uint32_t* mBits = nullptr;
};

// The colour of an image made from an alpha image alone (top byte ored into every alpha).
extern std::atomic<uint32_t> gAlphaComposeColor;

// Decoders and texture-file readers refuse images of more pixels than gMaxImagePixels, which
// starts at kMaxImagePixels (fuzzing lowers it to keep each run small).
constexpr int64_t kMaxImagePixels = int64_t(64) * 1024 * 1024;
extern std::atomic<int64_t> gMaxImagePixels;

// Work done on decoded pixels in place: Finish(pixels, start, count) is called over ranges that
// cover the image's pixels once each, in increasing order, where the reader can right after
// the range is decoded (a PNG file's rows while they are still in the cache). Pixel i may leave
// a result of half its size at 16-bit index i (ImageService::ConvertPixels).
class PixelFinisher
{
  public:
    virtual ~PixelFinisher() = default;
    virtual void Finish(uint32_t* pixels, size_t start, size_t count) = 0;
};

// Each returns a new image owned by the caller, or null. GetImage picks the reader by extension
// (or tries ".tga", ".jpg", ".png", ".pnx", ".gif", ".jp2" in turn when the path has none) and
// optionally merges the alpha image "_name" or "name_" into the alpha channel. An alpha image
// without its image is coloured with compose (as gAlphaComposeColor; the first form uses that).
// A finisher, when given, has finished the pixels of the image returned.
Image* GetImage(const std::string& path, bool lookForAlphaImage);
Image* GetImage(const std::string& path, bool lookForAlphaImage, uint32_t compose,
                PixelFinisher* finisher = nullptr);
Image* GetPNGImage(const std::string& path);
Image* GetPNGImage(const std::string& path, PixelFinisher* finisher);
Image* GetJPEGImage(const std::string& path);
Image* GetTGAImage(const std::string& path);
Image* GetGIFImage(const std::string& path);
Image* GetJPEG2000Image(const std::string& path);

// The readers over an open file (read from its current position; not closed here).
Image* ReadTGAImage(FILE* file);
Image* ReadGIFImage(FILE* file);

// Both formats store their 16-bit fields little-endian, as read: the value is left unchanged.
void FixBytes(uint16_t& value);
void FixBytes(int16_t& value);

// A pixel buffer of width x height, zeroed unless the caller writes every pixel itself (zeroed
// false); null with a message when the size is not positive or above gMaxImagePixels. A buffer
// asked for without zeroing may be one given back before, so that decoding image after image
// reuses memory that is already mapped.
uint32_t* AllocatePixels(int64_t width, int64_t height, const char* what, bool zeroed = true);
// Frees a pixel buffer made by new[] or AllocatePixels; a few of the largest buffers given back
// (up to 8 Mi pixels together) are kept for the next AllocatePixels without zeroing. Null is
// ignored.
void ReleasePixels(uint32_t* bits);

} // namespace ImageLib

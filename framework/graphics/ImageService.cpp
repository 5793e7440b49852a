#include "framework/graphics/ImageService.h"

#include "framework/graphics/CopyImage.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DecodeAhead.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/TexImageFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vask
{

namespace
{

// Pixels are handled in blocks of this many so that the compiler can turn each block's loop into
// vector instructions; the rest go one by one.
constexpr size_t kBlock = 16;

// The pixel with its colours times alpha / 255, rounded down. For t = c * a up to 255 * 255,
// (t + 1 + t / 256) / 256 equals t / 255 exactly.
inline uint32_t PremultiplyOne(uint32_t p)
{
    const uint32_t a = p >> 24;
    uint32_t r = (p & 0xFF) * a;
    uint32_t g = ((p >> 8) & 0xFF) * a;
    uint32_t b = ((p >> 16) & 0xFF) * a;
    r = (r + 1 + (r >> 8)) >> 8;
    g = (g + 1 + (g >> 8)) >> 8;
    b = (b + 1 + (b >> 8)) >> 8;
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The pixel as one 16-bit word of the format.
template <int kFormat> inline uint16_t PackOne(uint32_t p)
{
    const uint32_t r = p & 0xFF;
    const uint32_t g = (p >> 8) & 0xFF;
    const uint32_t b = (p >> 16) & 0xFF;
    const uint32_t a = p >> 24;
    if constexpr (kFormat == PixelFormat_RGBA4444)
        return uint16_t(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
    else if constexpr (kFormat == PixelFormat_RGBA5551)
        return uint16_t(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
    else
        return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

#if defined(__SSE2__)
// PackOne<PixelFormat_RGBA4444> on four pixels: each 32-bit lane ends holding its word.
inline __m128i Pack4444Lanes(__m128i p)
{
    const __m128i high = _mm_and_si128(p, _mm_set1_epi32(int(0xF0F0F0F0u)));
    const __m128i r = _mm_and_si128(_mm_slli_epi32(high, 8), _mm_set1_epi32(0xFF00));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(high, 4), _mm_set1_epi32(0x0FF0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(high, 16), _mm_set1_epi32(0x00FF));
    const __m128i a = _mm_srli_epi32(high, 28);
    return _mm_or_si128(_mm_or_si128(r, g), _mm_or_si128(b, a));
}

// The low 16 bits of the 32-bit lanes of low, then of high: eight words. The signed pack keeps
// values within -32768..32767, so the words are moved into that range and back.
inline __m128i LowWords(__m128i low, __m128i high)
{
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(low, bias), _mm_sub_epi32(high, bias));
    return _mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000)));
}
#endif

// Packs pixels [start, start + count) into words [start, start + count) of the buffer. Word i
// lies below pixel i, and a block is read whole before its words are written, so ranges packed
// in increasing order pack the image.
template <int kFormat> void PackPixels(uint32_t* pixels, size_t start, size_t count)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(pixels);
    size_t i = start;
    count += start;
#if defined(__SSE2__)
    if constexpr (kFormat == PixelFormat_RGBA4444)
    {
        // The fonts' format: most of a launch's packing.
        for (; i + 8 <= count; i += 8)
        {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 2 * i),
                             LowWords(Pack4444Lanes(low), Pack4444Lanes(high)));
        }
    }
#endif
    for (; i + kBlock <= count; i += kBlock)
    {
        uint32_t in[kBlock];
        uint16_t out[kBlock];
        std::memcpy(in, pixels + i, sizeof in);
        for (size_t j = 0; j < kBlock; ++j)
            out[j] = PackOne<kFormat>(in[j]);
        std::memcpy(bytes + 2 * i, out, sizeof out);
    }
    for (; i < count; ++i)
    {
        const uint16_t word = PackOne<kFormat>(pixels[i]);
        std::memcpy(bytes + 2 * i, &word, sizeof word);
    }
}

#if defined(__SSE2__)
// PremultiplyOne on the two pixels of eight 16-bit channels (r, g, b, a, r, g, b, a): each
// channel times its pixel's alpha, the alpha times 255, then the same exact division by 255.
inline __m128i PremultiplyLanes(__m128i channels)
{
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i factor = _mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3));
    factor = _mm_shufflehi_epi16(factor, _MM_SHUFFLE(3, 3, 3, 3));
    factor = _mm_or_si128(_mm_and_si128(factor, colourLanes), alphaLanes);
    const __m128i t = _mm_mullo_epi16(channels, factor);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8));
    return _mm_srli_epi16(sum, 8);
}
#endif

} // namespace

void ImageService::Premultiply(uint32_t* pixels, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4)
    {
        auto* four = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(four);
        // Opaque pixels stay as they are and clear ones become 0: the runs of either that most
        // pictures are made of take no arithmetic.
        const __m128i alpha = _mm_and_si128(p, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
        {
            _mm_storeu_si128(four, zero);
            continue;
        }
        const __m128i low = PremultiplyLanes(_mm_unpacklo_epi8(p, zero));
        const __m128i high = PremultiplyLanes(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(four, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        pixels[i] = PremultiplyOne(pixels[i]);
}

bool ImageService::ConvertPixels(uint32_t* pixels, size_t count, int format)
{
    return ConvertPixels(pixels, 0, count, format);
}

bool ImageService::ConvertPixels(uint32_t* pixels, size_t start, size_t count, int format)
{
    switch (format)
    {
    case PixelFormat_RGBA8888:
        return true;
    case PixelFormat_RGBA4444:
        PackPixels<PixelFormat_RGBA4444>(pixels, start, count);
        return true;
    case PixelFormat_RGBA5551:
        PackPixels<PixelFormat_RGBA5551>(pixels, start, count);
        return true;
    case PixelFormat_RGB565:
        PackPixels<PixelFormat_RGB565>(pixels, start, count);
        return true;
    default:
        return false;
    }
}

namespace
{

bool KnownFormat(int format)
{
    return format == PixelFormat_RGBA8888 || format == PixelFormat_RGBA4444 ||
           format == PixelFormat_RGBA5551 || format == PixelFormat_RGB565;
}

// Premultiplies and converts each range of pixels as it is decoded.
class TextureFinisher : public ImageLib::PixelFinisher
{
  public:
    explicit TextureFinisher(int format) : mFormat(format) {}
    void Finish(uint32_t* pixels, size_t start, size_t count) override
    {
        ImageService::Premultiply(pixels + start, count);
        ImageService::ConvertPixels(pixels, start, count, mFormat);
    }

  private:
    int mFormat;
};

} // namespace

ImageLib::Image* ImageService::DecodeTexture(const std::string& path, uint32_t compose, PixelFormat format)
{
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    if (!KnownFormat(textureFormat))
        return nullptr;
    TextureFinisher finisher(textureFormat);
    return ImageLib::GetImage(path, true, compose, &finisher);
}

DDImage* ImageService::LoadImage(const std::string& path, PixelFormat format)
{
    if (DDImage* image = LoadCompressedTexImage(path.c_str()))
        return image;
    if (DDImage* image = LoadTexImage(path.c_str()))
        return image;
    const uint32_t compose = ImageLib::gAlphaComposeColor.load(std::memory_order_relaxed);
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    std::unique_ptr<ImageLib::Image> decoded;
    if (!KnownFormat(textureFormat))
    {
        // Decoded for the message of MakeImage, which refuses the format.
        decoded.reset(ImageLib::GetImage(path, true, compose));
        if (!decoded || decoded->mBits == nullptr)
            return nullptr;
        return MakeImage(decoded->mBits, decoded->mWidth, decoded->mHeight, format, path);
    }
    if (!DecodeAhead::Shared().Take(path, compose, format, &decoded))
        decoded.reset(DecodeTexture(path, compose, format));
    if (!decoded || decoded->mBits == nullptr)
        return nullptr;
    return new DDImage(PixelFormat(textureFormat), decoded->mWidth, decoded->mHeight, decoded->mBits);
}

DDImage* ImageService::CreateImage(const ImageLib::Image& decoded, PixelFormat format,
                                   const std::string& name)
{
    if (decoded.mBits == nullptr || decoded.mWidth <= 0 || decoded.mHeight <= 0)
        return nullptr;
    const size_t count = size_t(decoded.mWidth) * size_t(decoded.mHeight);
    std::unique_ptr<uint32_t[]> copy(new uint32_t[count]);
    std::copy(decoded.mBits, decoded.mBits + count, copy.get());
    return MakeImage(copy.get(), decoded.mWidth, decoded.mHeight, format, name);
}

DDImage* ImageService::MakeImage(uint32_t* pixels, int width, int height, PixelFormat format,
                                 const std::string& name)
{
    const size_t count = size_t(width) * size_t(height);
    Premultiply(pixels, count);
    const int textureFormat = format == 0 ? int(PixelFormat_RGBA8888) : int(format);
    if (!ConvertPixels(pixels, count, textureFormat))
    {
        printf("VaskAppBase::GetImage - unsupported pixel format for %s\n", name.c_str());
        return nullptr;
    }
    return new DDImage(PixelFormat(textureFormat), width, height, pixels);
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

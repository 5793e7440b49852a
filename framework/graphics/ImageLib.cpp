#include "framework/graphics/ImageLib.h"

#include "framework/core/VaskString.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace ImageLib
{

std::atomic<uint32_t> gAlphaComposeColor{0xFFFFFF};
std::atomic<int64_t> gMaxImagePixels{kMaxImagePixels};

void FixBytes(uint16_t&) {}

void FixBytes(int16_t&) {}

namespace
{

// Buffers handed out without zeroing, with their sizes, and the one kept for reuse. Shared by all
// threads: an image decoded on the loading thread is often freed on the main thread.
struct PixelPool
{
    std::mutex lock;
    std::unordered_map<uint32_t*, size_t> lent; // buffer -> its pixel count
    uint32_t* spare = nullptr;
    size_t spareCount = 0;
};

// Never destroyed: images may be freed by other objects' destructors at exit.
PixelPool& ThePixelPool()
{
    static PixelPool* pool = new PixelPool;
    return *pool;
}

} // namespace

Image::~Image()
{
    ReleasePixels(mBits);
}

uint32_t* AllocatePixels(int64_t width, int64_t height, const char* what, bool zeroed)
{
    if (width <= 0 || height <= 0)
    {
        printf("ImageLib: %s has an empty size (%lld x %lld)\n", what, (long long)width, (long long)height);
        return nullptr;
    }
    if (width > gMaxImagePixels.load(std::memory_order_relaxed) / height)
    {
        printf("ImageLib: %s is too large (%lld x %lld pixels)\n", what, (long long)width, (long long)height);
        return nullptr;
    }
    const size_t count = size_t(width * height);
    uint32_t* bits = nullptr;
    if (zeroed)
        bits = new (std::nothrow) uint32_t[count]();
    else
    {
        PixelPool& pool = ThePixelPool();
        std::lock_guard<std::mutex> guard(pool.lock);
        size_t capacity = count;
        if (pool.spare != nullptr && pool.spareCount >= count)
        {
            bits = pool.spare;
            capacity = pool.spareCount;
            pool.spare = nullptr;
            pool.spareCount = 0;
        }
        else
            bits = new (std::nothrow) uint32_t[count];
        if (bits != nullptr)
            pool.lent[bits] = capacity;
    }
    if (bits == nullptr)
        printf("ImageLib: out of memory for %s (%lld x %lld pixels)\n", what, (long long)width,
               (long long)height);
    return bits;
}

void ReleasePixels(uint32_t* bits)
{
    if (bits == nullptr)
        return;
    PixelPool& pool = ThePixelPool();
    uint32_t* freed = bits;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        auto it = pool.lent.find(bits);
        if (it != pool.lent.end())
        {
            const size_t count = it->second;
            pool.lent.erase(it);
            if (count > pool.spareCount)
            {
                freed = pool.spare;
                pool.spare = bits;
                pool.spareCount = count;
            }
        }
    }
    delete[] freed;
}

Image* GetJPEG2000Image(const std::string&)
{
    return nullptr;
}

namespace
{

struct Reader
{
    const char* mExtension;
    Image* (*mRead)(const std::string& path);
};

Image* (*const kReadPNG)(const std::string&) = GetPNGImage;

const Reader kReaders[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage}, {".png", kReadPNG},
    {".pnx", kReadPNG},    {".gif", GetGIFImage},  {".jp2", GetJPEG2000Image},
};

// A position as a signed number; npos is -1.
long long Signed(size_t pos)
{
    return pos == std::string::npos ? -1 : (long long)pos;
}

} // namespace

Image* GetImage(const std::string& path, bool lookForAlphaImage)
{
    return GetImage(path, lookForAlphaImage, gAlphaComposeColor.load(std::memory_order_relaxed));
}

Image* GetImage(const std::string& path, bool lookForAlphaImage, uint32_t compose, PixelFinisher* finisher)
{
    const size_t dot = path.rfind('.');
    const size_t backslash = path.rfind('\\');
    const size_t slash = path.rfind('/');
    // npos is the largest value, so a path with one kind of separator uses that one.
    const size_t separator = backslash < slash ? backslash : slash;

    std::string extension;
    std::string base = path;
    if (dot != std::string::npos && Signed(dot) > Signed(separator))
    {
        extension = path.substr(dot);
        base = path.substr(0, dot);
    }

    // The alpha image first: without one, a PNG reader finishes the rows as it decodes them.
    Image* alpha = nullptr;
    if (lookForAlphaImage)
    {
        const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
        alpha = GetImage(path.substr(0, nameStart) + "_" + path.substr(nameStart), false, compose);
        if (alpha == nullptr)
            alpha = GetImage(base + "_", false, compose);
    }

    Image* image = nullptr;
    bool finished = false;
    for (const Reader& reader : kReaders)
    {
        if (image != nullptr)
            break;
        if (extension.empty() || Vask::strcasecmp(extension.c_str(), reader.mExtension) == 0)
        {
            if (reader.mRead == kReadPNG && alpha == nullptr && finisher != nullptr)
            {
                image = GetPNGImage(base + reader.mExtension, finisher);
                finished = true;
            }
            else
                image = reader.mRead(base + reader.mExtension);
        }
    }

    if (alpha != nullptr)
    {
        if (image != nullptr)
        {
            if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight)
            {
                const size_t count = size_t(image->mWidth) * size_t(image->mHeight);
                for (size_t i = 0; i < count; ++i)
                    image->mBits[i] = (image->mBits[i] & 0x00FFFFFF) | ((alpha->mBits[i] & 0xFF) << 24);
            }
            delete alpha;
        }
        else
        {
            const size_t count = size_t(alpha->mWidth) * size_t(alpha->mHeight);
            for (size_t i = 0; i < count; ++i)
                alpha->mBits[i] = compose | ((alpha->mBits[i] & 0xFF) << 24);
            image = alpha;
        }
    }
    if (image != nullptr && finisher != nullptr && !finished && image->mBits != nullptr)
        finisher->Finish(image->mBits, 0, size_t(image->mWidth) * size_t(image->mHeight));
    return image;
}

} // namespace ImageLib

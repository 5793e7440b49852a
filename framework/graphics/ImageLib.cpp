#include "framework/graphics/ImageLib.h"

#include "framework/core/VaskString.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ImageLib
{

std::atomic<uint32_t> gAlphaComposeColor{0xFFFFFF};
std::atomic<int64_t> gMaxImagePixels{kMaxImagePixels};

void FixBytes(uint16_t&) {}

void FixBytes(int16_t&) {}

namespace
{

// Buffers handed out without zeroing, with their sizes, and the ones kept for reuse. Shared by
// all threads: an image decoded on one thread is often freed on another, and images decoded
// ahead on several threads at once each need their own buffer.
struct PixelPool
{
    // Spare buffers kept at most, and the pixels they may hold together.
    static constexpr size_t kMaxSpares = 4;
    static constexpr size_t kMaxSparePixels = size_t(8) * 1024 * 1024;

    std::mutex lock;
    std::unordered_map<uint32_t*, size_t> lent;       // buffer -> its pixel count
    std::vector<std::pair<size_t, uint32_t*>> spares; // (pixel count, buffer), smallest first
    size_t sparePixels = 0;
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
        // The smallest spare that holds the image.
        auto fits = std::lower_bound(pool.spares.begin(), pool.spares.end(), count,
                                     [](const std::pair<size_t, uint32_t*>& spare, size_t n)
                                     { return spare.first < n; });
        if (fits != pool.spares.end())
        {
            capacity = fits->first;
            bits = fits->second;
            pool.sparePixels -= capacity;
            pool.spares.erase(fits);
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
    std::vector<uint32_t*> dropped;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        auto it = pool.lent.find(bits);
        if (it != pool.lent.end())
        {
            const size_t count = it->second;
            pool.lent.erase(it);
            if (count <= PixelPool::kMaxSparePixels)
            {
                pool.spares.insert(
                    std::upper_bound(pool.spares.begin(), pool.spares.end(), std::make_pair(count, bits)),
                    std::make_pair(count, bits));
                pool.sparePixels += count;
                freed = nullptr;
                // The smallest spares go first: the large ones serve every image.
                while (pool.spares.size() > PixelPool::kMaxSpares ||
                       pool.sparePixels > PixelPool::kMaxSparePixels)
                {
                    dropped.push_back(pool.spares.front().second);
                    pool.sparePixels -= pool.spares.front().first;
                    pool.spares.erase(pool.spares.begin());
                }
            }
        }
    }
    delete[] freed;
    for (uint32_t* spare : dropped)
        delete[] spare;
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

#pragma once

#include <memory>
#include <string>

namespace Vask
{

class Image;

// A font layer's glyph image: the image the renderer draws, its size, and the shared reference
// that keeps it alive. Copies share the image. A borrowed image (legacy fonts) has no holder:
// its owner keeps it alive.
class FontImageRef
{
  public:
    FontImageRef() = default;
    FontImageRef(Image* image, int width, int height, std::shared_ptr<const void> holder = nullptr)
        : mImage(image), mWidth(width), mHeight(height), mHolder(std::move(holder))
    {
    }

    bool HasImage() const { return mImage != nullptr || mHolder != nullptr; }
    Image* GetImage() const { return mImage; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Whether both refer to the same image.
    bool SameAs(const FontImageRef& other) const
    {
        return mImage == other.mImage && mHolder == other.mHolder;
    }
    long UseCount() const { return mHolder.use_count(); }

  private:
    Image* mImage = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    std::shared_ptr<const void> mHolder;
};

// Where the font readers get their glyph images. The application shell installs one that goes
// through the image cache; tests install fakes.
class FontImageLoader
{
  public:
    virtual ~FontImageLoader() = default;
    // The image at path as a 16-bit RGBA 4444 texture, shared with every other user of the
    // same file; an empty reference when it does not load.
    virtual FontImageRef GetSharedImage(const std::string& path) = 0;
    // Hints that GetSharedImage(path) comes soon, so that the file can be decoded ahead; the
    // base ignores it.
    virtual void SheetComing(const std::string&) {}
    // The folder that binary font files name their images from (with a trailing "/", or empty).
    virtual std::string GetResourceDir() = 0;
};

// The process-wide loader (not owned); null, the initial value, loads no image.
void SetFontImageLoader(FontImageLoader* loader);
FontImageLoader* GetFontImageLoader();

} // namespace Vask

#pragma once

#include "framework/graphics/PixelFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vask
{

class Font;
class Image;

// What the resource manager asks of its caller to find bundle files and to load and release the
// images, fonts and sounds its records describe. Images and fonts are
// handed over as shared handles whose deleters release them the way their owner requires (a
// shared-image reference, an owned font). The base finds nothing and loads nothing.
class ResourceLoader
{
  public:
    // The pixel format that asks for none in particular (the pixels stay 32-bit).
    static constexpr PixelFormat PIXEL_FORMAT_NONE = PixelFormat(0);

    virtual ~ResourceLoader() = default;

    // The bundle's resource folder, ending in "/" (empty when there is none).
    virtual std::string GetResourceDir() { return std::string(); }
    // The full path of the named file in the bundle, or empty when it has no such file.
    virtual std::string GetResourceDir(const std::string&) { return std::string(); }
    // True when the file can be opened for reading.
    virtual bool FileExists(const std::string& path);
    virtual bool Is3DAccelerated() { return true; }

    // Images. The compose colour (0xRRGGBB, 0xFFFFFF for none) applies to alpha-only files.
    virtual void SetAlphaComposeColor(uint32_t) {}
    // The shared image of (full path, variant); empty when the file cannot be loaded.
    virtual std::shared_ptr<Image> GetSharedImage(const std::string&, PixelFormat, const std::string&)
    {
        return nullptr;
    }
    // An unshared image loaded from the path as given; empty when it cannot be loaded.
    virtual std::shared_ptr<Image> GetImage(const std::string&) { return nullptr; }
    // Hints that GetSharedImage(full path, format, variant) comes next, with the compose colour
    // it will be loaded with, so that the file can be decoded ahead; the base ignores them.
    virtual void ImageComing(const std::string&, PixelFormat, const std::string&, uint32_t) {}
    // The same for the glyph sheets a font description (full path) names.
    virtual void FontComing(const std::string&) {}
    // Files hinted at and not loaded by now are not coming.
    virtual void NothingComing() {}

    // Fonts. A font made from a description (over the image when one is given), or a duplicate;
    // a font whose description did not load counts as unusable.
    virtual std::shared_ptr<Font> CreateImageFont(Image*, const std::string&) { return nullptr; }
    virtual std::shared_ptr<Font> DuplicateFont(Font*) { return nullptr; }
    virtual bool IsFontUsable(Font*) { return false; }
    virtual void AddFontTag(Font*, const std::string&) {}
    virtual void PrepareFont(Font*) {}

    // Sounds, numbered as the sound manager behind the loader numbers them; the base loads none.
    // The lowest free number, or -1 when there is none.
    virtual int GetFreeSoundId() { return -1; }
    // Loads the file at the full path under the number; false when it cannot.
    virtual bool LoadSound(int, const std::string&) { return false; }
    virtual void SetSoundBaseVolume(int, double) {}
    virtual void SetSoundBasePan(int, int) {}
    // Frees a loaded number; a number with no sound is left alone.
    virtual void ReleaseSound(int) {}
};

} // namespace Vask

#pragma once

#include "framework/resources/ResourceLoader.h"

namespace Vask
{

class VaskAppBase;

// The application's loader: bundle files through the platform's resource folder (localised
// lookups), images through the application's image cache and image service, fonts as image
// fonts (text or binary descriptions, whose glyph sheets load through the installed font image
// loader), sounds into the application's sound manager.
class AppResourceLoader : public ResourceLoader
{
  public:
    explicit AppResourceLoader(VaskAppBase* app) : mApp(app) {}

    std::string GetResourceDir() override;
    std::string GetResourceDir(const std::string& name) override;
    // The colour is 0xRRGGBB, as resources give it.
    void SetAlphaComposeColor(uint32_t color) override;
    // The handle keeps the shared-image reference until its last copy goes.
    std::shared_ptr<Image> GetSharedImage(const std::string& path, PixelFormat format,
                                          const std::string& variant) override;
    std::shared_ptr<Image> GetImage(const std::string& path) override;
    // Image files hinted at are decoded ahead on worker threads (DecodeAhead).
    void ImageComing(const std::string& path, PixelFormat format, const std::string& variant,
                     uint32_t color) override;
    void FontComing(const std::string& path) override;
    void NothingComing() override;
    // An ImageFont over the description; with an image, a legacy strip font that borrows it.
    std::shared_ptr<Font> CreateImageFont(Image* image, const std::string& path) override;
    // The image font's Duplicate (sharing its font data); none for other fonts.
    std::shared_ptr<Font> DuplicateFont(Font* font) override;
    // An image font is usable when its description loaded; any other font is.
    bool IsFontUsable(Font* font) override;
    void AddFontTag(Font* font, const std::string& tag) override;
    void PrepareFont(Font* font) override;
    int GetFreeSoundId() override;
    bool LoadSound(int id, const std::string& path) override;
    void SetSoundBaseVolume(int id, double volume) override;
    void SetSoundBasePan(int id, int pan) override;
    void ReleaseSound(int id) override;

  private:
    VaskAppBase* mApp;
};

} // namespace Vask

#pragma once

#include "framework/resources/ResourceLoader.h"

namespace Vask
{

class VaskAppBase;

// The application's loader: bundle files through the platform's resource folder (localised
// lookups), images through the application's shared-image table and image loader, sounds into
// the application's sound manager. Fonts load once the application's image fonts are wired in
// here; until then none loads.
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
    SoundManager* GetSoundManager() override;

private:
    VaskAppBase* mApp;
};

} // namespace Vask

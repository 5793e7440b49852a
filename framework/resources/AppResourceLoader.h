#pragma once

#include "framework/resources/ResourceLoader.h"

namespace Vask
{

class VaskAppBase;

// The application's loader: bundle files through the platform's resource folder (localised
// lookups), sounds into the application's sound manager. Images and fonts load once the
// application's shared-image table and image fonts are wired in here; until then none loads.
class AppResourceLoader : public ResourceLoader
{
public:
    explicit AppResourceLoader(VaskAppBase* app) : mApp(app) {}

    std::string GetResourceDir() override;
    std::string GetResourceDir(const std::string& name) override;
    SoundManager* GetSoundManager() override;

private:
    VaskAppBase* mApp;
};

} // namespace Vask

#pragma once

#include "framework/resources/ResourceLoader.h"

#include <string>

namespace Vask
{

// A loader over a resource folder on disk: finds bundle files (first in the language's
// "<language>.lproj/" folder when a language is set, then in "en.lproj/", then at the top) and
// loads sounds into the given sound manager. Images and fonts are the application's: this
// loader has none.
class BundleResourceLoader : public ResourceLoader
{
public:
    explicit BundleResourceLoader(const std::string& resourceDir, SoundManager* soundManager = nullptr);

    std::string GetResourceDir() override { return mResourceDir; }
    std::string GetResourceDir(const std::string& name) override;
    SoundManager* GetSoundManager() override { return mSoundManager; }

    void SetLanguage(const std::string& language) { mLanguage = language; }
    void SetSoundManager(SoundManager* soundManager) { mSoundManager = soundManager; }

private:
    std::string mResourceDir;
    std::string mLanguage;
    SoundManager* mSoundManager;
};

} // namespace Vask

#pragma once

#include "framework/resources/ResourceLoader.h"

#include <string>

namespace Vask
{

// A loader over a given resource folder (the bundle tools' and tests'): finds files as the
// platform does (in "<language>.lproj/" when a language is set, then at the top, then in
// "en.lproj/") and loads sounds into the given sound manager. It loads no images or fonts.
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

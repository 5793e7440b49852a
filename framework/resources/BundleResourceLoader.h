#pragma once

#include "framework/resources/ResourceLoader.h"

#include <string>

namespace Vask
{

// A loader over a given resource folder (the bundle tools' and tests'): finds files as the
// platform does (in "<language>.lproj/" when a language is set, then at the top, then in
// "en.lproj/"). It loads no images, fonts or sounds itself; a caller that has them derives.
class BundleResourceLoader : public ResourceLoader
{
  public:
    explicit BundleResourceLoader(const std::string& resourceDir);

    std::string GetResourceDir() override { return mResourceDir; }
    std::string GetResourceDir(const std::string& name) override;

    void SetLanguage(const std::string& language) { mLanguage = language; }

  private:
    std::string mResourceDir;
    std::string mLanguage;
};

} // namespace Vask

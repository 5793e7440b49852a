/*
 * Builds up to three candidate paths for a name and returns the first that exists, or an empty
 * string when none does.
 */
#include "framework/resources/BundleResourceLoader.h"

#include "framework/core/PathUtil.h"

namespace Vask
{

BundleResourceLoader::BundleResourceLoader(const std::string& resourceDir)
    : mResourceDir(AddTrailingSlash(resourceDir))
{
}

std::string BundleResourceLoader::GetResourceDir(const std::string& name)
{
    if (name.empty() || mResourceDir.empty())
        return std::string();
    std::string candidates[3];
    int count = 0;
    if (!mLanguage.empty())
        candidates[count++] = mResourceDir + mLanguage + ".lproj/" + name;
    candidates[count++] = mResourceDir + name;
    // With "fr" set, a.xml is tried in fr.lproj, at the top and in en.lproj; with "en" the last
    // would repeat the first.
    if (!mLanguage.empty() && mLanguage != "en")
        candidates[count++] = mResourceDir + "en.lproj/" + name;
    for (int i = 0; i < count; ++i)
        if (FileExists(candidates[i]))
            return candidates[i];
    return std::string();
}

} // namespace Vask

/*
 * Forwards folder lookups to the platform's free functions, with the Vask:: prefix keeping each
 * method from calling itself, and takes the sound manager from the application if there is one.
 */
#include "framework/resources/AppResourceLoader.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"

namespace Vask
{

std::string AppResourceLoader::GetResourceDir()
{
    return Vask::GetResourceDir();
}

std::string AppResourceLoader::GetResourceDir(const std::string& name)
{
    return Vask::GetResourceDir(name);
}

SoundManager* AppResourceLoader::GetSoundManager()
{
    return mApp != nullptr ? mApp->mSoundManager : nullptr;
}

} // namespace Vask

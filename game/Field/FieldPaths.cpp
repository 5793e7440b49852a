/*
 * Builds the folder strings field pictures load from, each ending in a slash so names append
 * directly.
 */
#include "game/Field/FieldPaths.h"

#include "framework/resources/ResourceManager.h"
#include "platform/PlatformEnvironment.h"

namespace Vask
{

std::string FieldResourceDir()
{
    return PlatformEnvironment::BundleDir() + "/";
}

std::string EmitterImageDir()
{
    return FieldResourceDir() + "images/" + ResourceManager::mResPathPrefix + "emitters/";
}

} // namespace Vask

/*
 * Resolves a bare level name to its path under the resource directory and inverts the existence
 * test.
 */
#include "game/records/CatalogueReading.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"

namespace Vask
{

bool LevelFileMissing(const std::string& name)
{
    if (gVaskAppBase == nullptr)
        return false;
    return !gVaskAppBase->FileExists(GetResourceDir() + "levels/" + name + ".dat");
}

} // namespace Vask

/*
 * Loads a manifest text into a resource manager that lives just for this call, then hands that
 * manager to the map writer; a failure in either step becomes an exception that names the map
 * folder.
 */
#include "tools/mkbundle/ResourceMapsStep.h"

#include "framework/resources/BundleResourceLoader.h"
#include "framework/resources/ResourceManager.h"
#include "tools/mkmaps/ResourceMapWriter.h"

#include <stdexcept>

namespace Vask::Bundle
{

void WriteResourceMaps(const std::string& bundleDir, const std::string& manifestText,
                       const std::string& mapDir)
{
    // Declared before the manager, which is given its address, so it is destroyed after the
    // manager.
    BundleResourceLoader loader(bundleDir);
    ResourceManager manager(nullptr);
    manager.SetLoader(&loader);
    if (!manager.ReadManifestText(manifestText))
        throw std::runtime_error("resource maps for " + mapDir + ": " + manager.GetErrorText());
    std::string error;
    if (!ResourceMaps::WriteAllMaps(manager, mapDir, &error))
        throw std::runtime_error("resource maps for " + mapDir + ": " + error);
}

} // namespace Vask::Bundle

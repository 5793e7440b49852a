/*
 * Registers a component from a constructor, so defining a static object is enough.
 */
#include "services/Base/ComponentRegistrar.h"

#include "services/Base/TesselBaseCore.h"

namespace Vask::Tessel::BaseInternal
{

ComponentRegistrar::ComponentRegistrar(const std::string& componentId, const std::string& className)
{
    // The core takes the class name first, the reverse of this constructor's order; both are
    // strings, so a swap would still compile.
    TesselBaseCore::registerClassWithCore(className, componentId);
}

} // namespace Vask::Tessel::BaseInternal
